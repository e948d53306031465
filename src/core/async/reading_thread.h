#pragma once

#include <QCoroTask>
#include <QPointer>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QThread;

// The one thread, besides the GUI thread, that the application's own code runs on: reading large
// documents (the strict read and the building of records) and freeing what they built, so that the
// window keeps answering while a month of a large company comes in.
//
// What crosses: the work is a callable that owns everything it reads (moved in, never a reference into
// a QObject or a view's state), and what comes back is a finished value, moved out once. No QObject
// crosses either way. Work runs in the order given, one at a time, on a thread with an event loop, so
// the reader's per-thread buffers are kept between documents and given back after an idle delay as on
// any thread.
//
// Without a QCoreApplication (a program that never starts one) the work runs in the caller.
class ReadingThread {
public:
    // Runs `work` on the reading thread and resumes the caller on the GUI thread with the value, or
    // with the exception that `work` threw, unchanged. With an `owner` (an object of the GUI thread),
    // the caller is resumed only if the owner still exists by then, as a request whose client is gone
    // never comes back: the code after the await may use the owner and what it owns.
    template <typename Work>
    static QCoro::Task<std::invoke_result_t<Work>> run(Work work, QObject* owner = nullptr) {
        using T = std::invoke_result_t<Work>;
        static_assert(!std::is_void_v<T> && !std::is_reference_v<T>, "work returns a value");
        auto outcome = std::make_shared<Outcome<T>>();
        // The work is held behind a pointer: the delivery is copied on its way (std::function copies
        // what it wraps), and a work that owns a large table would be copied with it on the GUI
        // thread. It is destroyed on the reading thread as soon as it has run, whoever holds a copy.
        auto held = std::make_shared<std::optional<Work>>(std::move(work));
        // Not a coroutine itself: the work is wrapped before anything suspends.
        return take<T>(outcome, Delivery{[outcome, held]() mutable {
                                             try {
                                                 outcome->value.emplace((**held)());
                                             } catch (...) {
                                                 outcome->failure = std::current_exception();
                                             }
                                             held->reset();
                                         },
                                         owner, owner != nullptr});
    }

    // Destroys `value` on the reading thread: the previous month's records are millions of small
    // blocks, and freeing them is no work for the GUI thread.
    template <typename T>
    static void dispose(T&& value) {
        auto doomed = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
        post([doomed = std::move(doomed)]() mutable { doomed.reset(); });
    }

    // Runs `job` on the reading thread after the work given before it, with nothing to come back (a
    // document read as it arrives gets its pieces this way, then its end through run()). It must not
    // throw. Without a reading thread it runs at once.
    static void post(std::function<void()> job);
    // The same, then runs `then` on the GUI thread (at once after `job` without a reading thread).
    static void post(std::function<void()> job, std::function<void()> then);

    // The reading thread, once started; nullptr before its first work or without a QCoreApplication.
    static QThread* thread();

private:
    // Written on the reading thread, read on the GUI thread once the delivery has crossed back.
    template <typename T>
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr failure;
    };

    // Suspends the caller while `work` runs on the reading thread; resumes it on the GUI thread,
    // unless its owner (when it has one) is gone by then.
    struct Delivery {
        std::function<void()> work;
        QPointer<QObject> owner;
        bool owned = false;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) {
            deliver(std::move(work), [waiter, owner = owner, owned = owned] {
                if (!owned || owner) {
                    waiter.resume();
                }
            });
        }
        void await_resume() const noexcept {}
    };

    template <typename T>
    static QCoro::Task<T> take(std::shared_ptr<Outcome<T>> outcome, Delivery delivery) {
        if (available()) {
            co_await delivery;
        } else {
            delivery.work();
        }
        if (outcome->failure) {
            std::rethrow_exception(outcome->failure);
        }
        co_return std::move(*outcome->value);
    }

    // Whether there is a reading thread to run work on (there is one with a QCoreApplication).
    static bool available();
    // Runs `work` on the reading thread, then `back` on the GUI thread.
    static void deliver(std::function<void()> work, std::function<void()> back);
};
