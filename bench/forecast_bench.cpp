// The forecast on the large (or huge) demo company: the time from opening the view to every
// ingredient's forecast beside the bare fetch of the same monthly documents (four at a time, as the
// view reads them: the 24 months up to the chosen one and, once over, the month forecast). Prints
// medians and their ratio; and the same once the months are kept on this computer (a new session: the
// history read from disk, the chosen month asked again). Run by hand: forecast_bench [large|huge] [RUNS].

#include "back_office_process.h"
#include "bench_support.h"
#include "features/consumption/states/forecast_state.h"
#include "features/consumption/states/month_choice.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// "Today" for the back office: early in March, so that February is a whole month.
constexpr int kYear = 2026;
constexpr int kMonth = 2;
const demo::Date kToday{2026, 3, 2};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The months the view reads, as it decides them by the local clock.
std::vector<Period> monthsRead() {
    std::vector<Period> months;
    const QDate chosen(kYear, kMonth, 1);
    for (int back = ForecastState::kHistoryMonths - 1; back >= 0; --back) {
        const QDate month = chosen.addMonths(-back);
        months.push_back({month.year(), month.month()});
    }
    if (chosen.addMonths(2) <= QDate::currentDate()) {
        months.push_back({kYear, kMonth + 1});
    }
    return months;
}

// One monthly document's bytes; 0 for a month the back office does not have.
std::size_t monthBytes(int apiPort, const std::string& key, const Period& month) {
    httplib::Client client("127.0.0.1", apiPort);
    client.set_read_timeout(600);
    std::size_t bytes = 0;
    const std::string path = "/api/results/monthly-breakdown?year=" + std::to_string(month.year) +
                             "&month=" + std::to_string(month.month);
    auto result = client.Get(path, httplib::Headers{{"Authorization", "Bearer " + key}},
                             [&](const char*, std::size_t length) {
                                 bytes += length;
                                 return true;
                             });
    return result && result->status == 200 ? bytes : 0;
}

// The documents' bytes over HTTP, four connections at a time, nothing kept: milliseconds.
double bareFetchMs(int apiPort, const std::string& key, const std::vector<Period>& months) {
    std::atomic<std::size_t> next{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> readers;
    for (int reader = 0; reader < MonthSource::kMaxInFlight; ++reader) {
        readers.emplace_back([&] {
            for (std::size_t index = next++; index < months.size(); index = next++) {
                monthBytes(apiPort, key, months[index]);
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench::Arguments> arguments = bench::arguments(argc, argv, "forecast_bench", 5);
    if (!arguments) {
        return 2;
    }
    const std::string& scaleName = arguments->scaleName;
    const int runs = arguments->runs;
    const demo::Scale scale = arguments->scale;
    // Before any thread exists: the child gets a clean copy of the process.
    pid_t child = 0;
    const std::optional<bench::Ports> ports = bench::startBackOffice(scale, kToday, child);
    if (!ports) {
        std::fprintf(stderr, "the back office did not start\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    const std::string key = bench::pairedKey(ports->pairing);
    const std::vector<Period> months = monthsRead();
    // Every month generated and cached by the back office before anything is timed.
    std::size_t total = 0;
    int served = 0;
    for (const Period& month : months) {
        const std::size_t bytes = monthBytes(ports->api, key, month);
        total += bytes;
        served += bytes > 0 ? 1 : 0;
    }

    bench::BackOffice backOffice(QStringLiteral("http://127.0.0.1:%1/api").arg(ports->api),
                                 QString::fromStdString(key));
    // Opens the forecast on February: the time to every ingredient's forecast, in ms.
    const auto openForecast = [&backOffice]() -> std::optional<double> {
        QElapsedTimer timer;
        timer.start();
        MonthChoice chosenMonth;
        chosenMonth.choose(Period{kYear, kMonth});
        ForecastState view(backOffice.services(), chosenMonth);
        view.componentComplete();
        const bool shown = bench::waitUntil(
            [&] { return view.contentState() != MonthViewState::ContentState::Loading; }, 300000);
        if (!shown || view.contentState() != MonthViewState::ContentState::Data) {
            std::fprintf(stderr, "the forecast did not show: %s\n", qPrintable(view.load()->errorText()));
            return std::nullopt;
        }
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    std::vector<double> fetchMs, viewMs, keptMs;
    QTemporaryDir kept;
    for (int run = 0; run < runs; ++run) {
        fetchMs.push_back(bareFetchMs(ports->api, key, months));
        // A first visit: nothing remembered, nothing kept.
        backOffice.months().endSession(false);
        const std::optional<double> first = openForecast();
        // A new session with the months kept: the history from disk, the chosen month asked again.
        QTemporaryDir folder;
        backOffice.months().openStore(folder.path(), MonthStore::kDefaultBudget);
        backOffice.months().dropAll(ForecastMonths::name());
        const std::optional<double> filling = openForecast();
        backOffice.months().endSession(false);
        backOffice.months().openStore(folder.path(), MonthStore::kDefaultBudget);
        const std::optional<double> again = openForecast();
        if (!first || !filling || !again) {
            return 1;
        }
        viewMs.push_back(*first);
        keptMs.push_back(*again);
    }
    std::printf("%s company, %d runs; %zu documents asked for, %d served, %.1f MB in all\n",
                scaleName.c_str(), runs, months.size(), served,
                static_cast<double>(total) / (1024.0 * 1024.0));
    std::printf("bare fetch of the documents:   %8.1f ms (median)\n", median(fetchMs));
    std::printf("opening the view to forecast:  %8.1f ms (median)  ratio %.2f (goal <= 1.2)\n",
                median(viewMs), median(viewMs) / median(fetchMs));
    std::printf("the same, months kept:         %8.1f ms (median)  (goal <= 100)\n", median(keptMs));
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 0;
}
