#pragma once

#include "core/async/reading_thread.h"

#include <future>

// Keeps the reading thread busy from its creation until release() or its end, so that a test sees
// what waits for that thread: work given meanwhile runs only afterwards, in its order.
class ReadingThreadHold {
public:
    ReadingThreadHold() {
        ReadingThread::post([released = release_.get_future().share()] { released.wait(); });
    }
    ~ReadingThreadHold() { release(); }
    ReadingThreadHold(const ReadingThreadHold&) = delete;
    ReadingThreadHold& operator=(const ReadingThreadHold&) = delete;

    void release() {
        if (!released_) {
            released_ = true;
            release_.set_value();
        }
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};
