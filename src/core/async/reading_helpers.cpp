#include "core/async/reading_helpers.h"

#include "core/async/job_queue.h"
#include "core/json/reading_buffers.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <mutex>

namespace {

constexpr int kMostHelpers = 4;

JobQueue jobs;
std::mutex mutex;
QThreadPool* pool = nullptr;  // guarded by mutex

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
    jobs.push(std::move(job));
    {
        const std::lock_guard lock(mutex);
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
    // Each runnable takes the oldest job: the jobs themselves cross in the queue.
    started->start([] { jobs.runOne(); });
}
