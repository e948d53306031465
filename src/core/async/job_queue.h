#pragma once

#include <deque>
#include <functional>
#include <mutex>

// Jobs handed from one thread to another under a standard mutex, rather than inside Qt's own queues:
// the hand-over is then visible to ThreadSanitizer, which does not see through Qt's locks in an
// uninstrumented Qt. What wakes the other side (a posted call, a pool's runnable) only says that one
// job waits, and runs runOne() once for each push().
class JobQueue {
public:
    void push(std::function<void()> job) {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }

    // Runs the oldest job.
    void runOne() {
        std::function<void()> job;
        {
            const std::lock_guard lock(mutex_);
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
};
