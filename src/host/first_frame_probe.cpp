/*
 * Measures start-up by waiting for the window's second frame with content, printing the time and
 * peak memory, saving a picture if asked, and quitting.
 */
#include "host/first_frame_probe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

namespace first_frame_probe {
namespace {

// The peak in kB, or -1 when the file or its line can't be read. From "VmHWM:  125000 kB", mid(6)
// drops the label, and the first word of the trimmed rest gives 125000.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

}  // namespace

bool enabled() {
    return qEnvironmentVariable("PELLMORE_FIRST_FRAME_PROBE") == QStringLiteral("1");
}

void install(QQuickWindow* window, std::function<bool()> contentShown) {
    // The frame in flight when the content appears may have been prepared before it: count the one
    // after it.
    auto framesWithContent = std::make_shared<int>(0);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        // The count rises only while content is shown: the first such frame makes it 1 and
        // returns, the second makes it 2 and reports, and later ones pass 2 and return.
        if (!contentShown() || ++*framesWithContent != 2) {
            return;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        std::fprintf(stderr, "first-frame epoch-ms=%lld peak-rss-kb=%ld\n", static_cast<long long>(now),
                     peakResidentKb());
        std::fflush(stderr);
        const QString png = qEnvironmentVariable("PELLMORE_FIRST_FRAME_PNG");
        if (!png.isEmpty()) {
            window->grabWindow().save(png);
        }
        // Quits from the event loop, after this frame's handler has returned.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
}

}  // namespace first_frame_probe
