// Months kept on this computer, on the large (or huge) demo company, each figure beside what it
// replaces:
// - By Operator opened on February: the time to its figures when the month is fetched (a first
//   session) and when it is kept (a new session, shown at once while the back office is asked again);
// - the same with a back office that answers after 3 s, and over a gigabit line;
// - the unusual refills opened in a new session: how many operator months it asks the back office for,
//   and the time to its list, beside the first session's;
// - the peak resident increase reading the kept operator month, beside reading it from the network and
//   beside the document's size;
// - the store's size for 24 months of the company (each month's three documents).
// Prints medians and ratios. Run by hand: kept_month_bench [large|huge] [RUNS].

#include "back_office_process.h"
#include "bench_support.h"
#include "core/async/reading_thread.h"
#include "features/consumption/states/month_choice.h"
#include "features/consumption/states/unusual_refills_state.h"
#include "features/consumption/views/operator_view.h"

#include <malloc.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// "Today" for the back office: early in March, so that February is a whole month.
constexpr int kYear = 2026;
constexpr int kMonth = 2;
const demo::Date kToday{2026, 3, 2};
constexpr auto kOperatorPath = "GET /api/results/monthly-breakdown-by-operator";
// A gigabit office line: the fastest a back office is reached from a desk, where the loopback costs
// nothing at all.
constexpr int64_t kOfficeLineMbit = 1000;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The requests for operator months the back office logged so far.
int operatorRequests(const std::string& logPath) {
    std::ifstream log(logPath);
    std::string line;
    int count = 0;
    while (std::getline(log, line)) {
        count += line.find(kOperatorPath) != std::string::npos ? 1 : 0;
    }
    return count;
}

// A new session of the same account: nothing remembered, the same folder of kept months, and nothing
// of the last session left to do (its records are freed on the reading thread as its view goes).
void newSession(MonthSource& months, const QString& folder) {
    months.endSession(false);
    months.openStore(folder, MonthStore::kDefaultBudget);
    bench::runTask(ReadingThread::run([] { return true; }));
}

// Opens the view on February: the time to its first figures, taken as the view shows them (a wait
// that polls would round it up to its polling step), then waits until it is done asking.
template <typename View>
std::optional<double> msToFigures(bench::BackOffice& backOffice) {
    MonthChoice chosenMonth;
    chosenMonth.choose(Period{kYear, kMonth});
    QElapsedTimer timer;
    timer.start();
    View view(backOffice.services(), chosenMonth);
    std::optional<double> ms;
    QObject::connect(&view, &MonthViewState::contentStateChanged, [&] {
        if (!ms && view.contentState() == MonthViewState::ContentState::Data) {
            ms = msSince(timer);
        }
    });
    view.componentComplete();
    const bool shown =
        bench::waitUntil([&] { return ms || (!view.load()->isLoading() && !view.isUpdating()); }, 300000);
    if (!shown || !ms) {
        std::fprintf(stderr, "the view did not show: %s\n", qPrintable(view.load()->errorText()));
        return std::nullopt;
    }
    if (!bench::waitUntil([&] { return !view.isUpdating() && !view.load()->isLoading(); }, 300000)) {
        std::fprintf(stderr, "the view went on asking\n");
        return std::nullopt;
    }
    return ms;
}

// By Operator's figures, first fetched then kept, over `runs` pairs of sessions: medians in ms.
struct FetchedAndKept {
    double fetched = 0;
    double kept = 0;
};
std::optional<FetchedAndKept> operatorMonth(bench::BackOffice& backOffice, int runs) {
    std::vector<double> fetched, kept;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir folder;
        newSession(backOffice.months(), folder.path());
        const std::optional<double> first = msToFigures<OperatorState>(backOffice);
        newSession(backOffice.months(), folder.path());
        const std::optional<double> again = msToFigures<OperatorState>(backOffice);
        if (!first || !again) {
            return std::nullopt;
        }
        fetched.push_back(*first);
        kept.push_back(*again);
        backOffice.months().endSession(false);
    }
    return FetchedAndKept{median(fetched), median(kept)};
}

// The month by operator collected whole, as By Operator holds it.
struct Collected {
    std::vector<ItemOperatorBreakdown> items;

    void restart() { items.clear(); }
    void add(ItemOperatorBreakdown&& item) { items.push_back(std::move(item)); }
    MonthlyOperatorBreakdown take() { return MonthlyOperatorBreakdown(std::move(items)); }
};

// February read whole into records: from the back office (`fromNetwork`), or from the kept copy, a
// settled history month needing no request. The time it took, and the peak resident increase.
struct Reading {
    double ms = 0;
    double peakMb = 0;
};
Reading readWhole(MonthSource& months, bool fromNetwork) {
    // What the heap holds free goes back first, or the reading would reuse it unseen.
    malloc_trim(0);
    const long before = bench::statusKb("VmRSS");
    if (!bench::resetPeak()) {
        return {-1, -1};
    }
    QElapsedTimer timer;
    timer.start();
    double ms = 0;
    {
        const auto answer = bench::runTask(months.reducedOperatorMonth(QStringLiteral("bench"), kYear, kMonth,
                                                                       Collected{}, {}, true, fromNetwork));
        ms = msSince(timer);
        if (answer.outcome != MonthSource::Outcome::value) {
            return {-1, -1};
        }
    }
    months.dropAll(QStringLiteral("bench"));
    return {ms, static_cast<double>(bench::statusKb("VmHWM") - before) / 1024.0};
}

// Every kept month's three documents for the 24 months up to February: the store's size in MB.
struct StoreSize {
    double rawMb = 0;
    double storedMb = 0;
    int months = 0;
};
StoreSize keepTwoYears(MonthSource& months) {
    StoreSize size;
    const QDate last(kYear, kMonth, 1);
    for (int back = 23; back >= 0; --back) {
        const QDate day = last.addMonths(-back);
        const int y = day.year(), m = day.month();
        const bool read = bench::runTask(months.monthlyBreakdown(y, m, {}, {}, true)).outcome ==
                              MonthSource::Outcome::value &&
                          bench::runTask(months.machineTypeBreakdown(y, m, {}, {}, true)).outcome ==
                              MonthSource::Outcome::value &&
                          bench::runTask(months.operatorBreakdown(y, m, {}, {}, true)).outcome ==
                              MonthSource::Outcome::value;
        if (!read) {
            continue;
        }
        ++size.months;
        for (const MonthStore::Kind kind :
             {MonthStore::Kind::monthly, MonthStore::Kind::machineType, MonthStore::Kind::operators}) {
            if (const std::optional<MonthStore::Kept> kept = months.store()->find(kind, y, m)) {
                size.rawMb += static_cast<double>(kept->rawBytes) / (1024.0 * 1024.0);
            }
        }
    }
    size.storedMb = static_cast<double>(months.store()->totalBytes()) / (1024.0 * 1024.0);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench::Arguments> arguments = bench::arguments(argc, argv, "kept_month_bench", 3);
    if (!arguments) {
        return 2;
    }
    const std::string& scaleName = arguments->scaleName;
    const int runs = arguments->runs;
    const demo::Scale scale = arguments->scale;
    QTemporaryDir logs;
    const std::string logPath = QDir(logs.path()).filePath(QStringLiteral("requests.log")).toStdString();
    // Before any thread exists: the children get a clean copy of the process.
    pid_t child = 0, lateChild = 0, lineChild = 0;
    const std::optional<bench::Ports> ports = bench::startBackOffice(scale, kToday, child, {{}, logPath});
    const std::optional<bench::Ports> latePorts =
        bench::startBackOffice(scale, kToday, lateChild, {std::chrono::milliseconds(3000), {}});
    const std::optional<bench::Ports> linePorts =
        bench::startBackOffice(scale, kToday, lineChild, {{}, {}, kOfficeLineMbit});
    if (!ports || !latePorts || !linePorts) {
        std::fprintf(stderr, "the back office did not start\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    const std::string key = bench::pairedKey(ports->pairing);
    const std::string lateKey = bench::pairedKey(latePorts->pairing);
    const std::string lineKey = bench::pairedKey(linePorts->pairing);
    // February generated and cached by the back office before anything is timed.
    const std::size_t documentBytes = bench::documentBytes(ports->api, key, kYear, kMonth);
    bench::documentBytes(latePorts->api, lateKey, kYear, kMonth);
    bench::documentBytes(linePorts->api, lineKey, kYear, kMonth);
    if (documentBytes == 0) {
        std::fprintf(stderr, "the back office gave no operator month\n");
        return 1;
    }
    const double documentMb = static_cast<double>(documentBytes) / (1024.0 * 1024.0);
    bench::BackOffice backOffice(QStringLiteral("http://127.0.0.1:%1/api").arg(ports->api),
                                 QString::fromStdString(key));
    bench::BackOffice lateBackOffice(QStringLiteral("http://127.0.0.1:%1/api").arg(latePorts->api),
                                     QString::fromStdString(lateKey));
    bench::BackOffice lineBackOffice(QStringLiteral("http://127.0.0.1:%1/api").arg(linePorts->api),
                                     QString::fromStdString(lineKey));
    std::printf("%s company, %d runs; February's operator document: %.1f MB\n\n", scaleName.c_str(), runs,
                documentMb);

    const std::optional<FetchedAndKept> operatorFigures = operatorMonth(backOffice, runs);
    if (!operatorFigures) {
        return 1;
    }
    std::printf("By Operator, time to the figures:\n");
    std::printf("  fetched (first session):          %8.1f ms (median)\n", operatorFigures->fetched);
    std::printf("  kept (a new session):             %8.1f ms (median)  ratio %.2f (goal <= 0.2)\n",
                operatorFigures->kept, operatorFigures->kept / operatorFigures->fetched);

    const std::optional<FetchedAndKept> late = operatorMonth(lateBackOffice, 1);
    if (!late) {
        return 1;
    }
    std::printf("  back office answering after 3 s:  %8.1f ms fetched, %.1f ms kept (goal <= 500)\n",
                late->fetched, late->kept);

    const std::optional<FetchedAndKept> line = operatorMonth(lineBackOffice, runs);
    if (!line) {
        return 1;
    }
    std::printf("  over a %d Mbit/s line:           %8.1f ms fetched, %.1f ms kept (median)  ratio %.2f\n\n",
                static_cast<int>(kOfficeLineMbit), line->fetched, line->kept, line->kept / line->fetched);

    // The unusual refills: a first session reads its seven months, a new one the shown month alone.
    {
        QTemporaryDir folder;
        std::vector<double> first, again;
        int requestsFirst = 0, requestsAgain = 0;
        for (int run = 0; run < runs; ++run) {
            newSession(backOffice.months(), folder.path());
            const int before = operatorRequests(logPath);
            const std::optional<double> firstMs = msToFigures<UnusualRefillsState>(backOffice);
            const int between = operatorRequests(logPath);
            newSession(backOffice.months(), folder.path());
            const std::optional<double> againMs = msToFigures<UnusualRefillsState>(backOffice);
            if (!firstMs || !againMs) {
                return 1;
            }
            first.push_back(*firstMs);
            again.push_back(*againMs);
            requestsAgain = operatorRequests(logPath) - between;
            if (run == 0) {
                requestsFirst = between - before;
            }
            // The next run's first session starts with nothing kept.
            backOffice.months().store()->forgetAll();
        }
        std::printf("Unusual refills:\n");
        std::printf("  first session:  %d operator months asked, %8.1f ms to the list (median)\n",
                    requestsFirst, median(first));
        std::printf(
            "  a new session:  %d operator months asked, %8.1f ms to the list (median)  (goal: 1 "
            "asked)\n\n",
            requestsAgain, median(again));
    }

    // February read whole from the network (and kept), then from its kept copy.
    {
        QTemporaryDir folder;
        newSession(backOffice.months(), folder.path());
        double network = 0, kept = 0;
        std::vector<double> networkMs, keptMs;
        for (int run = 0; run < runs; ++run) {
            const Reading fromNetwork = readWhole(backOffice.months(), true);
            const Reading fromKept = readWhole(backOffice.months(), false);
            network = std::max(network, fromNetwork.peakMb);
            kept = std::max(kept, fromKept.peakMb);
            networkMs.push_back(fromNetwork.ms);
            keptMs.push_back(fromKept.ms);
        }
        std::printf("February read whole into records (peak: the largest of %d):\n", runs);
        std::printf("  from the network:   %8.1f ms (median), peak +%.1f MB, ratio %.2f to the document\n",
                    median(networkMs), network, network / documentMb);
        std::printf(
            "  from the kept copy: %8.1f ms (median), peak +%.1f MB, ratio %.2f to the document (goal "
            "<= 2)\n\n",
            median(keptMs), kept, kept / documentMb);
    }

    {
        QTemporaryDir folder;
        newSession(backOffice.months(), folder.path());
        const StoreSize size = keepTwoYears(backOffice.months());
        std::printf(
            "The store for %d months (each month's three documents): %.1f MB kept for %.1f MB of "
            "documents (%.1f %%)\n",
            size.months, size.storedMb, size.rawMb, 100.0 * size.storedMb / size.rawMb);
    }
    backOffice.months().endSession(false);
    kill(child, SIGTERM);
    kill(lateChild, SIGTERM);
    kill(lineChild, SIGTERM);
    waitpid(child, nullptr, 0);
    waitpid(lateChild, nullptr, 0);
    waitpid(lineChild, nullptr, 0);
    return 0;
}
