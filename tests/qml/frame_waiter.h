#pragma once

#include <QObject>

class QQuickItem;

// Waits for a window to show a new frame, for the QML tests. TestCase's waitForRendering() counts
// frames with a signal spy that, in Qt 6.4, the threaded render loop fills from its own thread while
// the test's thread reads it and then destroys it; once in a while the spy was written after it was
// gone, corrupting the heap, and the whole test program aborted a few tests later. Here the render
// thread's signal only queues a call to this thread.
class FrameWaiter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks `item`'s window for a frame and waits until it has been shown, at most `timeoutMs`; objects
    // whose deletion is pending are deleted meanwhile, as waitForRendering() does. False on time-out
    // or without a window.
    Q_INVOKABLE bool waitForFrame(QQuickItem* item, int timeoutMs = 5000);
};
