#include "host/command_line.h"

#include "app/terminal_commands.h"
#include "core/platform/keychain_secure_store.h"
#include "core/platform/settings_preferences_store.h"
#include "core/utils/diagnostics.h"
#include "l10n/language_manager.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>

namespace {

QtMessageHandler qtHandler = nullptr;

// Run by cron or a system service, there is no login session: Qt says at start that it has no
// runtime folder, which nothing of the command line uses. A scheduled job mails whatever it writes
// to standard error, so that line is left out; every other is Qt's as usual.
void withoutSessionNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    qtHandler(type, context, message);
}

}  // namespace

int runCommandLine(int argc, char* argv[]) {
    qtHandler = qInstallMessageHandler(withoutSessionNotes);
    // A PDF needs fonts, which come with a GUI application; the command line never opens a window,
    // so it needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Pellmore"));
    QGuiApplication::setApplicationName(QStringLiteral("Pellmore"));
    QGuiApplication::setApplicationVersion(QStringLiteral(PELLMORE_VERSION));
    LanguageManager::instance().setPreferredLanguages(QLocale::system().uiLanguages());

    KeychainSecureStore keychain(QStringLiteral("Pellmore"));
    SettingsPreferencesStore preferences;
    QFile standardOutput;
    if (!standardOutput.open(stdout, QIODevice::WriteOnly)) {
        std::fprintf(stderr, "pellmore: cannot write to standard output\n");
        return command_line::failure;
    }
    QTextStream standardError(stderr);
    // Standard output carries the file or the key alone: the diagnostic lines go with the messages.
    diagnostics::setSink([&standardError](const QString& line) {
        standardError << line << "\n";
        standardError.flush();
    });
    const QByteArray environmentKey = qgetenv("PELLMORE_API_KEY");

    int exitCode = command_line::failure;
    QEventLoop loop;
    // The context is a parameter, not a capture: a temporary lambda's captures die at its first
    // suspension, its coroutine's parameters live as long as the coroutine.
    bool done = false;
    auto drive = [](QStringList arguments, CommandContext context, int& exitCode, bool& done,
                    QEventLoop& loop) -> QCoro::Task<> {
        exitCode = co_await terminal_commands::run(std::move(arguments), context);
        done = true;
        loop.quit();
    };
    CommandContext context{
        QStringLiteral(":/.env.prod"),
        environmentKey.isEmpty() ? std::nullopt : std::optional(QString::fromUtf8(environmentKey)),
        keychain,
        preferences,
        standardOutput,
        standardError,
    };
    context.standardOutputIsTerminal = isatty(STDOUT_FILENO) == 1;
    context.standardErrorIsTerminal = isatty(STDERR_FILENO) == 1;
    auto task = drive(QCoreApplication::arguments(), context, exitCode, done, loop);
    if (!done) {
        loop.exec();
    }
    standardOutput.flush();
    diagnostics::setSink({});
    qInstallMessageHandler(qtHandler);
    return exitCode;
}
