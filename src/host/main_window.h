#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QQuickWindow;

// Gives the application's window its minimum size, and brings its frame back where the user left
// it: the frame is saved under "MainWindow" whenever it changes.
class MainWindow : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 1024;
    static constexpr int kMinimumHeight = 600;

    explicit MainWindow(QQuickWindow* window);

private:
    void restoreFrame();
    void scheduleSave();
    void saveFrame();

    QPointer<QQuickWindow> window_;
    QTimer saveTimer_;
};
