/*
 * Keeps the window's frame across runs through QSettings. The constructor restores the frame first
 * and connects the change signals afterwards, so what restoring changes on the spot schedules no
 * save. From then on each move, resize or state change restarts one timer, and saveFrame writes
 * when it runs out. It also writes when the application quits, which catches a change still
 * waiting in the timer.
 */
#include "host/main_window.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>

namespace {
const QString kGeometryKey = QStringLiteral("MainWindow/geometry");
const QString kMaximizedKey = QStringLiteral("MainWindow/maximized");
constexpr int kSaveDelayMs = 400;
}  // namespace

MainWindow::MainWindow(QQuickWindow* window) : QObject(window), window_(window) {
    window->setMinimumSize(QSize(kMinimumWidth, kMinimumHeight));
    restoreFrame();

    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveDelayMs);
    connect(&saveTimer_, &QTimer::timeout, this, &MainWindow::saveFrame);
    for (auto signal :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
        connect(window, signal, this, &MainWindow::scheduleSave);
    }
    connect(window, &QWindow::windowStateChanged, this, &MainWindow::scheduleSave);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this, &MainWindow::saveFrame);
}

void MainWindow::restoreFrame() {
    QSettings settings;
    const QRect saved = settings.value(kGeometryKey).toRect();
    if (saved.isValid()) {
        // A frame saved on a screen that is gone is moved back onto one that exists.
        const bool onScreen =
            std::any_of(QGuiApplication::screens().cbegin(), QGuiApplication::screens().cend(),
                        [&](const QScreen* s) { return s->availableGeometry().intersects(saved); });
        QRect frame = saved;
        // One shared pixel counts as on screen. With a single available area of 1920x1080 at the
        // origin, a 1200x800 frame saved at x 2000 moves to 360,140 and keeps its size.
        if (!onScreen && window_->screen()) {
            frame.moveCenter(window_->screen()->availableGeometry().center());
        }
        window_->setGeometry(frame.x(), frame.y(), std::max(frame.width(), kMinimumWidth),
                             std::max(frame.height(), kMinimumHeight));
    }
    if (settings.value(kMaximizedKey, false).toBool()) {
        window_->setWindowStates(Qt::WindowMaximized);
    }
}

void MainWindow::scheduleSave() {
    saveTimer_.start();
}

void MainWindow::saveFrame() {
    if (!window_ || window_->windowStates() & Qt::WindowMinimized) {
        return;
    }
    QSettings settings;
    const bool maximized = window_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    settings.setValue(kMaximizedKey, maximized);
    // The geometry of a maximized or full-screen window is not stored, so the last normal frame
    // stays on record.
    if (!maximized) {
        settings.setValue(kGeometryKey, window_->geometry());
    }
}
