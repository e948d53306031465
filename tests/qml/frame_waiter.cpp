#include "frame_waiter.h"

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
    // Flushes pending deletions between turns, as waitForRendering() does.
    return QTest::qWaitFor([&shown] { return shown; }, timeoutMs);
}
