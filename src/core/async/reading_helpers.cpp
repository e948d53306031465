#include "core/async/reading_helpers.h"

#include "core/json/reading_buffers.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <deque>
#include <mutex>

namespace {

constexpr int kMostHelpers = 4;

std::mutex mutex;
std::deque<std::function<void()>> jobs;  // guarded by mutex
QThreadPool* pool = nullptr;             // guarded by mutex

void stopPool() {
    QThreadPool* stopping = nullptr;
    {
        const std::lock_guard lock(mutex);
        stopping = std::exchange(pool, nullptr);
    }
    if (stopping) {
        stopping->waitForDone();
        delete stopping;
    }
}

// Each pool runnable takes the oldest job: the jobs themselves cross in the queue above.
void runOne() {
    std::function<void()> job;
    {
        const std::lock_guard lock(mutex);
        job = std::move(jobs.front());
        jobs.pop_front();
    }
    job();
}

}  // namespace

int ReadingHelpers::count() {
    static const int helpers = [] {
        const int cores = QThread::idealThreadCount();
        return cores <= 1 ? 0 : std::min(cores, kMostHelpers);
    }();
    return QCoreApplication::instance() ? helpers : 0;
}

void ReadingHelpers::start(std::function<void()> job) {
    QThreadPool* started = nullptr;
    {
        const std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
        if (!pool) {
            pool = new QThreadPool;
            pool->setObjectName(QStringLiteral("reading helpers"));
            pool->setMaxThreadCount(count());
            // An idle helper ends as the reading thread gives back its large buffers.
            pool->setExpiryTimeout(json::kLargeBuffersIdleReleaseMs);
            qAddPostRoutine(stopPool);
        }
        started = pool;
    }
    started->start(runOne);
}
