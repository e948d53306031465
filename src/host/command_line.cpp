#include "host/command_line.h"

#include "app/export_command.h"
#include "core/platform/keychain_secure_store.h"
#include "core/platform/settings_preferences_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int runCommandLine(int argc, char* argv[]) {
    // A PDF needs fonts, which come with a GUI application; the command line never opens a window,
    // so it needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Pellmore"));
    QGuiApplication::setApplicationName(QStringLiteral("Pellmore"));

    KeychainSecureStore keychain(QStringLiteral("Pellmore"));
    SettingsPreferencesStore preferences;
    QFile standardOutput;
    if (!standardOutput.open(stdout, QIODevice::WriteOnly)) {
        std::fprintf(stderr, "pellmore: cannot write to standard output\n");
        return export_command::failure;
    }
    QTextStream standardError(stderr);
    const QByteArray environmentKey = qgetenv("PELLMORE_API_KEY");

    int exitCode = export_command::failure;
    QEventLoop loop;
    // The context is a parameter, not a capture: a temporary lambda's captures die at its first
    // suspension, its coroutine's parameters live as long as the coroutine.
    bool done = false;
    auto drive = [](QStringList arguments, export_command::Context context, int& exitCode, bool& done,
                    QEventLoop& loop) -> QCoro::Task<> {
        exitCode = co_await export_command::run(std::move(arguments), context);
        done = true;
        loop.quit();
    };
    auto task =
        drive(QCoreApplication::arguments(),
              {QStringLiteral(":/.env.prod"),
               environmentKey.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(environmentKey)),
               keychain, preferences, standardOutput, standardError},
              exitCode, done, loop);
    if (!done) {
        loop.exec();
    }
    standardOutput.flush();
    return exitCode;
}
