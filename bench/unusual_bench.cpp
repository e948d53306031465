// The unusual refills on the large (or huge) demo company: the time from opening the view to the
// ranked list beside the bare fetch of the same seven operator documents (three at a time, as the
// view reads them), and the peak resident memory that the reading adds beside the largest single
// document. Prints medians and ratios. Run by hand: unusual_bench [large|huge] [RUNS].

#include "back_office_process.h"
#include "bench_support.h"
#include "features/consumption/states/month_choice.h"
#include "features/consumption/states/unusual_refills_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// The seven months the view reads, oldest first.
std::vector<std::pair<int, int>> sevenMonths() {
    std::vector<std::pair<int, int>> months;
    for (int back = UnusualRefillsState::kMonthsRead - 1; back >= 0; --back) {
        int month = kMonth - back;
        int year = kYear;
        while (month < 1) {
            month += 12;
            --year;
        }
        months.emplace_back(year, month);
    }
    return months;
}

// The seven documents' bytes over HTTP, three connections at a time, nothing kept: milliseconds.
double bareFetchMs(int apiPort, const std::string& key) {
    const auto months = sevenMonths();
    std::atomic<std::size_t> next{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> readers;
    for (int reader = 0; reader < MonthSource::kMaxInFlight; ++reader) {
        readers.emplace_back([&] {
            for (std::size_t index = next++; index < months.size(); index = next++) {
                bench::documentBytes(apiPort, key, months[index].first, months[index].second);
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

bool shown(const UnusualRefillsState& view) {
    return bench::waitUntil([&] { return view.contentState() != MonthViewState::ContentState::Loading; },
                           300000) &&
           view.contentState() == MonthViewState::ContentState::Data;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<bench::Arguments> arguments = bench::arguments(argc, argv, "unusual_bench", 3);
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
    // Every month generated and cached by the back office before anything is timed.
    std::size_t largest = 0;
    for (const auto& [year, month] : sevenMonths()) {
        largest = std::max(largest, bench::documentBytes(ports->api, key, year, month));
    }
    if (largest == 0) {
        std::fprintf(stderr, "the back office gave no operator month\n");
        return 1;
    }

    bench::BackOffice backOffice(QStringLiteral("http://127.0.0.1:%1/api").arg(ports->api),
                                 QString::fromStdString(key));
    std::vector<double> fetchMs, viewMs;
    double peakMb = 0;
    for (int run = 0; run < runs; ++run) {
        fetchMs.push_back(bareFetchMs(ports->api, key));
        // A new view with nothing kept: the seven months read as a first visit reads them.
        backOffice.services().months().dropAll(UnusualRefillsState::figuresName());
        const long before = bench::statusKb("VmRSS");
        const bool peakKnown = bench::resetPeak();
        QElapsedTimer timer;
        timer.start();
        MonthChoice chosenMonth;
        chosenMonth.choose(Period{kYear, kMonth});
        UnusualRefillsState view(backOffice.services(), chosenMonth);
        view.componentComplete();
        if (!shown(view)) {
            std::fprintf(stderr, "the unusual refills did not show: %s\n",
                         qPrintable(view.load()->errorText()));
            return 1;
        }
        viewMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (peakKnown) {
            peakMb = std::max(peakMb, (bench::statusKb("VmHWM") - before) / 1024.0);
        }
        if (run == 0) {
            std::printf("flagged %zu of %d pairs (%d left out for too few visits)\n",
                        view.findings()->refills.size(), view.findings()->pairsLookedAt,
                        view.findings()->pairsTooFewVisits);
        }
    }
    const double largestMb = static_cast<double>(largest) / (1024.0 * 1024.0);
    std::printf("%s company, %d runs\n", scaleName.c_str(), runs);
    std::printf("bare fetch of the seven documents: %8.1f ms (median)\n", median(fetchMs));
    std::printf("opening the view to the list:      %8.1f ms (median)  ratio %.2f (goal <= 1.3)\n",
                median(viewMs), median(viewMs) / median(fetchMs));
    std::printf("largest document:                  %8.1f MB\n", largestMb);
    std::printf("peak resident increase:            %8.1f MB  ratio %.2f (goal <= 2)\n", peakMb,
                peakMb / largestMb);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 0;
}
