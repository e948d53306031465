#include "services/reading_thread_sink.h"

#include "core/async/reading_thread.h"
#include "core/http/body_decoding.h"

#include <deque>

// An answer that waits for room. Held by the queue only weakly: an answer that is over is not resumed.
struct ReadingThreadSink::Waiter {
    std::function<void()> resume;
    bool waiting = false;
};

namespace {

// The pieces handed to the reading thread and not read yet, over every answer. GUI thread only.
class ReadingQueue {
public:
    static constexpr qsizetype kBytes = 4 * 1024 * 1024;

    static ReadingQueue& instance() {
        static ReadingQueue queue;
        return queue;
    }

    bool full() const { return queued_ >= kBytes; }
    void add(qsizetype size) { queued_ += size; }
    // Called once a piece has been read: the answers that waited go on while there is room.
    void read(qsizetype size) {
        queued_ -= size;
        while (!full() && !waiting_.empty()) {
            const std::shared_ptr<ReadingThreadSink::Waiter> waiter = waiting_.front().lock();
            waiting_.pop_front();
            if (waiter) {
                waiter->waiting = false;
                if (waiter->resume) {
                    waiter->resume();
                }
            }
        }
    }
    void wait(const std::shared_ptr<ReadingThreadSink::Waiter>& waiter) {
        if (!waiter->waiting) {
            waiter->waiting = true;
            waiting_.push_back(waiter);
        }
    }

private:
    qsizetype queued_ = 0;
    std::deque<std::weak_ptr<ReadingThreadSink::Waiter>> waiting_;
};

}  // namespace

ReadingThreadSink::ReadingThreadSink(std::shared_ptr<OperatorMonthReading> reading)
    : reading_(std::move(reading)), waiter_(std::make_shared<Waiter>()) {}

ReadingThreadSink::~ReadingThreadSink() = default;

bool ReadingThreadSink::wants(const HttpResponse& head) {
    took_ = head.isSuccess() && isUtf8Body(head.header("Content-Type"));
    return took_;
}

void ReadingThreadSink::take(QByteArray bytes) {
    const qsizetype size = bytes.size();
    ReadingQueue::instance().add(size);
    ReadingThread::post([reading = reading_, bytes = std::move(bytes)] { reading->append(bytes); },
                        [size] { ReadingQueue::instance().read(size); });
}

bool ReadingThreadSink::ready() {
    if (!ReadingQueue::instance().full()) {
        return true;
    }
    ReadingQueue::instance().wait(waiter_);
    return false;
}

void ReadingThreadSink::setResume(std::function<void()> resume) {
    waiter_->resume = std::move(resume);
}
