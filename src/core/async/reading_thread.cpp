#include "core/async/reading_thread.h"

#include "core/async/job_queue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QThread>

namespace {

// The thread, the object that receives its work there, and the object of the GUI thread that
// receives what comes back. Started with the first work, stopped when the application object goes.
struct Worker {
    QThread* thread = nullptr;
    QObject* context = nullptr;
    QObject* home = nullptr;
};

QMutex workerMutex;
Worker worker;

// Work and deliveries cross in these queues; a posted call only says that one item waits.
struct Mailbox {
    JobQueue queue;

    void post(QObject* receiver, std::function<void()> job) {
        queue.push(std::move(job));
        QMetaObject::invokeMethod(
            receiver, [this] { queue.runOne(); }, Qt::QueuedConnection);
    }
};

Mailbox toReadingThread;
Mailbox toGuiThread;

void stopWorker() {
    Worker stopping;
    {
        const QMutexLocker lock(&workerMutex);
        stopping = std::exchange(worker, Worker{});
    }
    if (!stopping.thread) {
        return;
    }
    stopping.thread->quit();
    stopping.thread->wait();
    delete stopping.context;
    delete stopping.thread;
    delete stopping.home;
}

// Started from the GUI thread, whose object `home` receives what comes back.
Worker workerStarted() {
    const QMutexLocker lock(&workerMutex);
    if (!worker.thread && QCoreApplication::instance()) {
        worker.home = new QObject;
        worker.thread = new QThread;
        worker.thread->setObjectName(QStringLiteral("reading"));
        worker.context = new QObject;
        worker.context->moveToThread(worker.thread);
        worker.thread->start();
        qAddPostRoutine(stopWorker);
    }
    return worker;
}

}  // namespace

QThread* ReadingThread::thread() {
    const QMutexLocker lock(&workerMutex);
    return worker.thread;
}

bool ReadingThread::available() {
    return QCoreApplication::instance() != nullptr;
}

void ReadingThread::deliver(std::function<void()> work, std::function<void()> back) {
    const Worker started = workerStarted();
    // `home` outlives every job: the thread is stopped before it is deleted.
    toReadingThread.post(started.context,
                         [work = std::move(work), back = std::move(back), home = started.home]() mutable {
                             work();
                             work = nullptr;  // what the work held is freed here, not on the GUI thread
                             toGuiThread.post(home, std::move(back));
                         });
}

void ReadingThread::post(std::function<void()> job) {
    const Worker started = workerStarted();
    if (!started.context) {
        job();
        return;
    }
    toReadingThread.post(started.context, std::move(job));
}

void ReadingThread::post(std::function<void()> job, std::function<void()> then) {
    if (!available()) {
        job();
        then();
        return;
    }
    deliver(std::move(job), std::move(then));
}
