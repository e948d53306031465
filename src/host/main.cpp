// The desktop program: opens the main window, provides the platform's services and hands over to the
// application library's start-up sequence.

#include "app/app_engine.h"
#include "app/app_startup.h"
#include "app/terminal_commands.h"
#include "core/platform/flat_popups.h"
#include "core/platform/scene_graph_choice.h"
#include "core/services/service_registry.h"
#include "host/application_icon.h"
#include "host/command_line.h"
#include "host/first_frame_probe.h"
#include "host/main_window.h"
#include "host/platform_registration.h"
#include "host/quit_on_signal.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (terminal_commands::wanted(arguments)) {
        return runCommandLine(argc, argv);
    }

    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Pellmore"));
    QGuiApplication::setApplicationName(QStringLiteral("Pellmore"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Pellmore"));
    // The application name is also the window's class on X11, which the desktop entry names as its
    // StartupWMClass; Wayland matches the entry by this file name.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELLMORE_APP_ID));
    QGuiApplication::setWindowIcon(applicationIcon());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    scene_graph_choice::apply();
    quitOnTerminationSignals();

    registerPlatformServices(ServiceRegistry::instance());

    QQmlApplicationEngine engine;
    app_engine::prepare(engine);
    registerSaveFileDialog(ServiceRegistry::instance(), engine);
    engine.load(app_engine::mainWindowUrl());
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        return 1;
    }
    new MainWindow(window);
    new FlatPopups(window);
    if (first_frame_probe::enabled()) {
        first_frame_probe::install(window, [] { return AppStartup::instance().ready(); });
    }

    AppStartup::instance().requestRun(ServiceRegistry::instance());
    return QGuiApplication::exec();
}
