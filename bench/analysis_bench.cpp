// The analysis views on a demo company (large unless told): from a month change to the grid being ready,
// beside the bare HTTP fetch of the same document in the same run (overview, machine type, operator); the
// panel and grid rebuilt for the largest ingredient list; a click on a figure to its drill-down. Prints
// medians; run by hand (RelWithDebInfo or Release).

#include "bench_support.h"
#include "civil_date.h"
#include "clock.h"
#include "company.h"
#include "core/http/http_client.h"
#include "demo_server.h"
#include "features/consumption/grids/week_day_grid.h"
#include "features/consumption/report/pdf_report.h"
#include "features/consumption/states/month_choice.h"
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using bench::pairedKey;
using bench::runTask;

// Runs the event loop until `done`, checked at each `signal` of `object` (no polling delay), or
// 60 seconds.
template <typename Object, typename Signal>
bool waitFor(Object* object, Signal signal, const std::function<bool()>& done) {
    // The condition may hold before the wait starts. Its signal would then have been emitted
    // already, and without this check the loop could sit until the timeout.
    if (done()) {
        return true;
    }
    QEventLoop loop;
    // The loop is the context object of the connection, so both end together and the lambda's
    // references to `loop` and `done` are not used after the return.
    QObject::connect(object, signal, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    // The 60 seconds end the wait even if the signal does not come. The loop is the context here
    // too, so a wait that ends early leaves no timer call to a destroyed loop.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked again because the loop stops in the same way for success and for the timeout; the
    // condition tells them apart.
    return done();
}

// Takes a copy, so sorting leaves the caller's samples in the order of the runs. Needs at least
// one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // For an odd count this is the middle value, index 4 of 9; for an even count it is the upper
    // of the two middle ones, index 2 of 4, with no averaging.
    return values[values.size() / 2];
}

// A week-grid view on months 2 and 1 in turn: the bare fetch of its document, the month change to
// the grid of the first ingredient ready, and a click on the grid's first figure to its drill-down.
template <typename State>
int measureWeekGridView(const char* name, const QString& path, AnalysisServices& services, HttpClient& http,
                        const QString& base, const QString& key, int runs) {
    // A run adds one fetch and one view figure, but a click figure only when a clickable cell was
    // found, so `clickMs` can be shorter or empty.
    std::vector<double> fetchMs, viewMs, clickMs;
    qint64 bytes = 0;
    MonthChoice chosenMonth;
    // January is loaded before the timed runs because run 0 asks for February; each run then
    // changes to a month other than the one on view.
    chosenMonth.choose(Period{2026, 1});
    State view(services, chosenMonth);
    // Called by hand, since the state is built here in C++ and not by a QML engine, which would
    // make this call itself.
    view.componentComplete();
    if (!bench::waitUntil([&] { return view.contentState() != AnalysisViewState::ContentState::Loading; },
                         60000)) {
        std::fprintf(stderr, "the first %s month did not load\n", name);
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        // Gives 2, 1, 2, 1 and so on, so two runs in a row do not choose the same month.
        const int month = run % 2 == 0 ? 2 : 1;
        QElapsedTimer timer;
        timer.start();
        // `runTask` returns once the reply has come back, so the figure covers the whole request
        // and not just its start.
        const HttpResponse response =
            runTask(http.get(QUrl(base + path + QStringLiteral("?year=2026&month=%1").arg(month)),
                             {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + key}}));
        fetchMs.push_back(timer.nsecsElapsed() / 1e6);
        // Overwritten in each run, so the size printed is that of the last month fetched: February
        // for an odd number of runs, January for an even one.
        bytes = response.body.size();

        timer.restart();
        chosenMonth.choose(Period{2026, month});
        // The order of the two waits matters. Just after the choice the content can still be that
        // of the month before, and a wait for "not Loading" alone could end at once on it. So the
        // start of loading is awaited first, then its end. The last test is needed because loading
        // can also end in a state other than Data.
        if (!waitFor(view.load(), &ViewLoad::isLoadingChanged, [&] { return view.load()->isLoading(); }) ||
            !waitFor(&view, &AnalysisViewState::contentStateChanged,
                     [&] { return view.contentState() != AnalysisViewState::ContentState::Loading; }) ||
            view.contentState() != AnalysisViewState::ContentState::Data) {
            std::fprintf(stderr, "%s month %d did not load: %s\n", name, month,
                         qPrintable(view.load()->errorText()));
            return 1;
        }
        // The selection is part of the timed span, because the goal is a grid ready for an
        // ingredient and not just a loaded month. `front()` needs a filled panel, so this stays
        // behind the Data check.
        view.select(view.panel()->sections().front().items.front().item_name);
        viewMs.push_back(timer.nsecsElapsed() / 1e6);

        const GridTable& grid = view.grid()->table();
        // The first and last rows and column 0 are left out: a grid of 8 rows is searched in rows
        // 1 to 6. The search ends once a drill-down is open.
        for (std::size_t row = 1; row + 1 < grid.rows.size() && !view.hasDrillDown(); ++row) {
            for (std::size_t column = 1; column < grid.rows[row].cells.size(); ++column) {
                if (grid.rows[row].cells[column].clickable) {
                    // Restarted at the cell found, so the search for it is not part of the click's
                    // time.
                    timer.restart();
                    view.chooseCell(static_cast<int>(row), static_cast<int>(column));
                    clickMs.push_back(timer.nsecsElapsed() / 1e6);
                    // Leaves the column loop only; the row loop stops through `hasDrillDown()`,
                    // and goes on to the next row if the click opened nothing.
                    break;
                }
            }
        }
    }
    // Every ingredient selected in turn: the grid and the trend rebuilt on the window's thread.
    std::vector<double> selectMs;
    // The panel holds the month of the last run, which is February with the default 9 runs.
    for (const CategorySection& section : view.panel()->sections()) {
        for (const IngredientEntry& entry : section.items) {
            QElapsedTimer timer;
            timer.start();
            view.select(entry.item_name);
            selectMs.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    QElapsedTimer timer;
    timer.start();
    // The time covers both putting the report together from the view and rendering it.
    const PdfReport report = renderPdf(view.report());
    const double pdfMs = timer.nsecsElapsed() / 1e6;

    const double fetch = median(fetchMs), change = median(viewMs);
    std::printf("%s document: %lld bytes\n", name, static_cast<long long>(bytes));
    std::printf("bare HTTP fetch:             %8.2f ms\n", fetch);
    // The ratio compares medians of the same run of the program: a fetch of 40 ms and a change of
    // 50 ms give 1.25. The goals are printed for the reader and do not affect the return value.
    std::printf("month change to grid ready:  %8.2f ms  ratio %.2f (goal <= 1.5)\n", change, change / fetch);
    std::printf("ingredient selected:         %8.2f ms median, %.2f ms at most (%zu ingredients)\n",
                median(selectMs), *std::max_element(selectMs.begin(), selectMs.end()), selectMs.size());
    // `median` cannot take an empty list, so 0.000 ms here means that no click was timed.
    std::printf("figure click to drill-down:  %8.3f ms (goal < 16)\n",
                clickMs.empty() ? 0.0 : median(clickMs));
    std::printf("PDF report of the month:     %8.1f ms  (%d pages, %lld bytes)\n", pdfMs, report.pageCount,
                static_cast<long long>(report.bytes.size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The PDF report needs fonts, which come with a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    const std::optional<demo::Scale> scale = demo::parseScale(argc > 2 ? argv[2] : "large");
    if (!scale) {
        std::fprintf(stderr, "usage: analysis_bench [RUNS] [small|large|huge]\n");
        return 2;
    }

    demo::ServerConfig serverConfig;
    serverConfig.bind = "127.0.0.1";
    // Port 0 lets the system pick a free port, for both servers. The real numbers are asked of the
    // server once it has started.
    serverConfig.apiPort = 0;
    serverConfig.pairingPort = 0;
    serverConfig.scale = *scale;
    // The server's clock is set to noon on 10 March 2026, so January and February are past months
    // whatever day the benchmark is run.
    demo::ManualClock clock(std::chrono::system_clock::time_point(
                                std::chrono::seconds(demo::daysFromCivil(2026, 3, 10) * 86400 + 12 * 3600)),
                            {2026, 3, 10});
    // The log callback does nothing, so writing log lines adds nothing to the timings.
    demo::DemoServer server(serverConfig, clock, [](const std::string&) {});
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "demo server: %s\n", error.c_str());
        return 1;
    }
    const QString key = QString::fromStdString(pairedKey(server.pairingPort()));
    const QString base = QStringLiteral("http://127.0.0.1:%1/api").arg(server.apiPort());

    // Declared before the views, which are built with its services, so that it is destroyed after
    // them.
    bench::BackOffice backOffice(base, key);

    HttpClient http;
    std::vector<double> fetchMs, viewMs, rebuildMs;
    qint64 documentBytes = 0;
    MonthChoice chosenMonth;
    chosenMonth.choose(Period{2026, 1});
    ConsumptionOverviewState view(backOffice.services(), chosenMonth);
    view.componentComplete();
    if (!bench::waitUntil([&] { return view.contentState() != AnalysisViewState::ContentState::Loading; },
                         60000)) {
        std::fprintf(stderr, "the first month did not load\n");
        return 1;
    }

    for (int run = 0; run < runs; ++run) {
        const int month = run % 2 == 0 ? 2 : 1;
        QElapsedTimer timer;
        timer.start();
        const HttpResponse response = runTask(
            http.get(QUrl(base + QStringLiteral("/results/monthly-breakdown?year=2026&month=%1").arg(month)),
                     {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + key}}));
        fetchMs.push_back(timer.nsecsElapsed() / 1e6);
        documentBytes = response.body.size();

        // The month changes; the grid is ready once the month is loaded and an ingredient chosen.
        timer.restart();
        chosenMonth.choose(Period{2026, month});
        if (!waitFor(view.load(), &ViewLoad::isLoadingChanged, [&] { return view.load()->isLoading(); }) ||
            !waitFor(&view, &AnalysisViewState::contentStateChanged,
                     [&] { return view.contentState() != AnalysisViewState::ContentState::Loading; }) ||
            !view.breakdown()) {
            std::fprintf(stderr, "month %d did not load: %s\n", month, qPrintable(view.load()->errorText()));
            return 1;
        }
        const auto& totals = view.breakdown()->totals();
        // Any listed ingredient will do for a first grid; the rebuild below takes the last one, so
        // that with two or more ingredients the selection really changes.
        view.select(totals.front().item_name());
        viewMs.push_back(timer.nsecsElapsed() / 1e6);

        // The panel and the grid rebuilt, as a reference-data arrival or a new selection does.
        timer.restart();
        // Turning the totals into entries is timed along with the panel. The two empty arguments
        // stand for item and category data that has not arrived.
        const std::vector<CategorySection> sections = buildLeftPanel(
            [&] {
                std::vector<IngredientEntry> entries;
                for (const ItemTotal& t : totals) {
                    entries.push_back({t.item_name(), t.quantity(), t.unit(), t.visit_count(), {}, {}});
                }
                return entries;
            }(),
            {}, {});
        view.select(totals.back().item_name());
        rebuildMs.push_back(timer.nsecsElapsed() / 1e6);
        // Tested after the time is taken, so that the check costs the figure nothing.
        if (sections.empty()) {
            return 1;
        }
    }
    // A company with far more ingredients than the demo's: 2,000 in 60 categories.
    std::vector<IngredientEntry> many;
    QString items = QStringLiteral("[");
    QString categories = QStringLiteral("[");
    for (int c = 0; c < 60; ++c) {
        categories += QStringLiteral("%1{\"category_id\": \"c%2\", \"category_name\": \"Category %2\"}")
                          .arg(c ? QStringLiteral(",") : QString())
                          .arg(c);
    }
    for (int i = 0; i < 2000; ++i) {
        // 7919 and 2000 share no factor, so each number from 0 to 1999 comes up once, in scattered
        // order: 0, 1919, 1838 and so on. The panel thus gets unsorted names without duplicates.
        const QString name = QStringLiteral("Ingredient %1").arg((i * 7919) % 2000);
        many.push_back({name, 100.0 + i, QStringLiteral("g"), 3, {}, {}});
        items += QStringLiteral("%1{\"item_id\": \"i%2\", \"name\": \"%3\", \"category_id\": \"c%4\"}")
                     .arg(i ? QStringLiteral(",") : QString())
                     .arg(i)
                     .arg(name)
                     .arg(i % 60);
    }
    // The JSON is parsed and indexed once, outside the timed loop. Items and entries share the
    // same names, which lets them be matched; `i % 60` puts 34 items in each of categories 0 to 19
    // and 33 in each of the others.
    const ItemsByName byName = indexItemsByName(ItemWithCategory::listFromJson((items + u']').toStdString()));
    const std::vector<Category> categoryList = Category::listFromJson((categories + u']').toStdString());
    IngredientPanelModel panel;
    std::vector<double> manyMs;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // One model serves all the runs, so from the second run on the time includes replacing
        // sections already there.
        panel.setSections(buildLeftPanel(many, byName, categoryList));
        manyMs.push_back(timer.nsecsElapsed() / 1e6);
    }

    const double fetch = median(fetchMs), change = median(viewMs);
    std::printf("document: %lld bytes, %zu ingredients, %zu weeks\n", static_cast<long long>(documentBytes),
                view.breakdown()->totals().size(), view.breakdown()->weeks().size());
    std::printf("bare HTTP fetch:             %8.2f ms (median of %d)\n", fetch, runs);
    std::printf("month change to grid ready:  %8.2f ms  ratio %.2f (goal <= 1.5)\n", change, change / fetch);
    std::printf("panel + grid rebuild:        %8.3f ms (goal < 8)\n", median(rebuildMs));
    std::printf("panel of 2,000 ingredients:  %8.3f ms (goal < 8)\n", median(manyMs));

    // The week-grid views: the operator month is the largest document of the three.
    const int typeStatus = measureWeekGridView<MachineTypeState>(
        "machine-type", QStringLiteral("/results/monthly-breakdown-by-machine-type"), backOffice.services(),
        http, base, key, runs);
    // Runs even if the machine-type view failed, so one failure does not hide the other view's
    // figures.
    const int operatorStatus = measureWeekGridView<OperatorState>(
        "operator", QStringLiteral("/results/monthly-breakdown-by-operator"), backOffice.services(), http,
        base, key, runs);
    server.stop();
    // The first failure decides the exit code; 0 means that both week-grid views were measured,
    // not that the goals were met.
    return typeStatus != 0 ? typeStatus : operatorStatus;
}
