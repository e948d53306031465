// The floor that the start-up benchmark compares Pellmore with: a Material window with one label,
// measured by the same first-frame probe.

#include "host/first_frame_probe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 1280; height: 800; visible: true; title: "Minimal"
            Label { anchors.centerIn: parent; text: "Hello" }
        })");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) {
        return 1;
    }
    first_frame_probe::install(window, [] { return true; });
    return QGuiApplication::exec();
}
