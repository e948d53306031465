#pragma once

#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

// A few threads that share a large reading with the thread that does it: the parts of a document
// that read independently of each other (a month's ingredients) are read on them at once, while the
// reading thread goes on cutting the text and takes the records back in order. A month of a large
// company then reads in about the time it takes to cut it, rather than to parse it.
//
// What crosses is what crosses to the reading thread: a callable that owns what it reads, and a
// finished value (or the exception it threw) through the future. The work is handed over under a
// standard mutex, as the reading thread's is, so that ThreadSanitizer sees the hand-over. A helper idle
// for a while ends, and with it what its parser kept between documents.
//
// With no helper (one core, or no QCoreApplication) the work runs in the caller, at once.
class ReadingHelpers {
public:
    template <typename Work>
    static std::future<std::invoke_result_t<Work>> run(Work work) {
        using T = std::invoke_result_t<Work>;
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        std::future<T> result = task->get_future();
        if (count() == 0) {
            (*task)();
        } else {
            start([task = std::move(task)] { (*task)(); });
        }
        return result;
    }

    // How many helper threads there are at most: none on one core, four at the most.
    static int count();

private:
    static void start(std::function<void()> job);
};
