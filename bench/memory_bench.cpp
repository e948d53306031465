// The memory that showing the largest month costs, and whether going back to a small month gives it
// back: the operator month of the huge (or large) demo company shown in the operator view's state.
// Prints the process's resident size (VmRSS) before, as the month shows and once the reader's idle
// delay has passed, and after a small month has replaced it; the peak (VmHWM) during the load; and
// the increases per byte of the document. Run by hand: memory_bench [huge|large].
//
// The back office runs in a child process so that its own copies of the documents (generation,
// cache, the reply being sent) stay out of the figures.

#include "back_office_process.h"
#include "bench_support.h"
#include "civil_date.h"
#include "clock.h"
#include "core/json/reading_buffers.h"
#include "demo_server.h"
#include "features/consumption/states/month_choice.h"
#include "features/consumption/views/operator_view.h"

#include <httplib.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace {

using bench::pairedKey;
using bench::resetPeak;
using bench::statusKb;

// "Today" for the back office: early in the month, so that the current month holds a day and is the
// small month, while the month before is a whole one.
constexpr int kYear = 2026;
constexpr int kLargeMonth = 2;
constexpr int kSmallMonth = 3;
constexpr int kToday = 2;

// Shows a month in the operator view's state, as the view does: the month loaded, its first
// ingredient chosen and its grid built. The month stays until the next one replaces it.
bool show(OperatorState& view, int year, int month) {
    if (view.period() == Period{year, month}) {
        view.requestLoadData();
    } else {
        view.chosenMonth()->choose(Period{year, month});
    }
    if (!bench::waitUntil([&] { return view.load()->isLoading(); }, 5000) ||
        !bench::waitUntil([&] { return view.contentState() != AnalysisViewState::ContentState::Loading; },
                         120000) ||
        view.contentState() != AnalysisViewState::ContentState::Data) {
        std::fprintf(stderr, "month %d-%02d was not shown: %s\n", year, month,
                     qPrintable(view.load()->errorText()));
        return false;
    }
    view.select(view.panel()->sections().front().items.front().item_name);
    return view.hasGrid();
}

// Lets the event loop run past the delay after which the reader gives its large buffers back.
void waitPastLargeBuffersRelease() {
    QTest::qWait(json::kLargeBuffersIdleReleaseMs + 500);
}

double mb(double kb) {
    return kb / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scaleName = argc > 1 ? argv[1] : "huge";
    const auto scale = demo::parseScale(scaleName);
    if (!scale || *scale == demo::Scale::small) {
        std::fprintf(stderr, "usage: memory_bench [huge|large]\n");
        return 2;
    }
    // Before any thread exists: the child gets a clean copy of the process.
    pid_t child = 0;
    const std::optional<bench::Ports> ports =
        bench::startBackOffice(*scale, {kYear, kSmallMonth, kToday}, child);
    if (!ports) {
        std::fprintf(stderr, "the back office did not start\n");
        return 1;
    }
    QCoreApplication application(argc, argv);
    const std::string key = pairedKey(ports->pairing);
    const std::size_t largeBytes = bench::documentBytes(ports->api, key, kYear, kLargeMonth);
    const std::size_t smallBytes = bench::documentBytes(ports->api, key, kYear, kSmallMonth);
    if (largeBytes == 0 || smallBytes == 0) {
        std::fprintf(stderr, "the back office gave no operator month\n");
        return 1;
    }

    bench::BackOffice backOffice(QStringLiteral("http://127.0.0.1:%1/api").arg(ports->api),
                                 QString::fromStdString(key));

    MonthChoice chosenMonth;
    OperatorState view(backOffice.services(), chosenMonth);
    view.componentComplete();
    // The small month twice, so that every lazily built part of the network stack, the reader and the
    // view exists before the first figure.
    if (!show(view, kYear, kSmallMonth) || !show(view, kYear, kSmallMonth)) {
        return 1;
    }
    const long before = statusKb("VmRSS");
    const bool peakReset = resetPeak();

    if (!show(view, kYear, kLargeMonth)) {
        return 1;
    }
    const long shownAtOnce = statusKb("VmRSS");
    const long peak = statusKb("VmHWM");
    waitPastLargeBuffersRelease();
    const long held = statusKb("VmRSS");

    if (!show(view, kYear, kSmallMonth)) {
        return 1;
    }
    waitPastLargeBuffersRelease();
    const long after = statusKb("VmRSS");

    const double bytes = static_cast<double>(largeBytes);
    std::printf("scale %s; operator month %d-%02d: %zu bytes (%.1f MB); small month %d-%02d: %zu bytes\n",
                scaleName.c_str(), kYear, kLargeMonth, largeBytes, bytes / 1e6, kYear, kSmallMonth,
                smallBytes);
    std::printf("VmRSS before (small month shown): %8.1f MB\n", mb(before));
    std::printf("VmRSS as the large month shows:   %8.1f MB  (+%.1f MB; the reader's buffers still kept)\n",
                mb(shownAtOnce), mb(shownAtOnce - before));
    std::printf("VmRSS with the large month shown: %8.1f MB  (+%.1f MB; after the reader's idle delay)\n",
                mb(held), mb(held - before));
    std::printf("VmHWM while loading it:           %8.1f MB  (+%.1f MB)%s\n", mb(peak), mb(peak - before),
                peakReset ? "" : "  [peak not reset: includes start-up]");
    std::printf("VmRSS after the small month again:%8.1f MB  (+%.1f MB)\n", mb(after), mb(after - before));
    std::printf("peak increase / document bytes:   %8.2f\n", (peak - before) * 1024.0 / bytes);
    std::printf("held increase / document bytes:   %8.2f\n", (held - before) * 1024.0 / bytes);
    std::printf("kept after / document bytes:      %8.2f\n", (after - before) * 1024.0 / bytes);

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 0;
}
