#include "frame_waiter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

bool FrameWaiter::waitForFrame(QQuickItem* item, int timeoutMs) {
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window) {
        return false;
    }
    bool shown = false;
    // Lives on this thread, so the connection queues the signal here; gone with this call, it takes
    // any call still queued with it.
    QObject receiver;
    connect(
        window, &QQuickWindow::frameSwapped, &receiver, [&shown] { shown = true; }, Qt::QueuedConnection);
    window->update();
    QElapsedTimer timer;
    timer.start();
    while (!shown) {
        const int remaining = timeoutMs - static_cast<int>(timer.elapsed());
        if (remaining <= 0) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, remaining);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!shown) {
            QTest::qSleep(10);
        }
    }
    return shown;
}
