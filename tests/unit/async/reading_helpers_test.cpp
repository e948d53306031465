#include "core/async/reading_helpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// As many pieces of work as there are helpers, each waiting until all have started: they finish only
// if they run at once, and none of them on the caller's thread.
TEST(ReadingHelpers, WorkRunsAtOnceOffTheCallersThread) {
    const int helpers = ReadingHelpers::count();
    if (helpers == 0) {
        GTEST_SKIP() << "one core: the work runs in the caller";
    }
    std::mutex mutex;
    std::condition_variable arrived;
    int started = 0;
    std::vector<std::future<std::thread::id>> running;
    for (int i = 0; i < helpers; ++i) {
        running.push_back(ReadingHelpers::run([&] {
            std::unique_lock lock(mutex);
            ++started;
            arrived.notify_all();
            if (!arrived.wait_for(lock, std::chrono::seconds(10), [&] { return started == helpers; })) {
                throw std::runtime_error("the work ran one piece after the other");
            }
            return std::this_thread::get_id();
        }));
    }
    for (std::future<std::thread::id>& one : running) {
        EXPECT_NE(one.get(), std::this_thread::get_id());
    }
}

TEST(ReadingHelpers, TheValueAndTheExceptionComeBackThroughTheFuture) {
    EXPECT_EQ(ReadingHelpers::run([] { return 42; }).get(), 42);
    std::future<int> failing = ReadingHelpers::run([]() -> int { throw std::invalid_argument("bad piece"); });
    EXPECT_THROW(failing.get(), std::invalid_argument);
}

}  // namespace
