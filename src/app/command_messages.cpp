/*
 * Turns failures into the command line's sentences and exit codes. The functions that build a
 * CommandFailure pair a translated sentence with the raw text of the cause, report() writes both,
 * and ending() makes an exit code of a command's stored exception. configuration() belongs to the
 * same path: it turns a ConfigError into a CommandFailure.
 */
#include "app/command_messages.h"

#include "core/config/config_store.h"
#include "core/services/export_failure.h"
#include "features/consumption/states/load_error.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QLocale>

namespace command_messages {

QString monthInSentence(int year, int month) {
    // Follows the active interface language rather than the system's locale. The standalone form
    // is the month's name outside a full date, which some languages write differently.
    const QLocale locale(LanguageManager::instance().language());
    return locale.standaloneMonthName(month, QLocale::LongFormat) + u' ' + QString::number(year);
}

CommandFailure monthFailure(const LoadError& error, const QString& backOfficeUrl, int year, int month) {
    using Cause = LoadError::Cause;
    switch (error.cause) {
        case Cause::NoData:
            return CommandFailure(CommandWords::tr("No data for %1").arg(monthInSentence(year, month)),
                                  error.text);
        case Cause::RefusedKey:
            return CommandFailure(
                CommandWords::tr(
                    "The back office refused this computer's key: run `pellmore activate` again, or "
                    "check PELLMORE_API_KEY"),
                error.text);
        case Cause::NoNetwork:
            return CommandFailure(
                CommandWords::tr("No network: the back office at %1 cannot be reached").arg(backOfficeUrl),
                error.text);
        case Cause::Unreachable:
            return CommandFailure(CommandWords::tr("Cannot reach the back office at %1").arg(backOfficeUrl),
                                  error.text);
        case Cause::ServerError:
            return CommandFailure(CommandWords::tr("The back office at %1 answered with an error (%2)")
                                      .arg(backOfficeUrl)
                                      .arg(error.statusCode),
                                  error.text);
        case Cause::MalformedAnswer:
            return CommandFailure(CommandWords::tr("The back office's answer for %1 could not be read")
                                      .arg(monthInSentence(year, month)),
                                  error.text);
        // Both fall through to the general sentence below. With no default label, a compiler can
        // warn when a new cause is left without a case.
        case Cause::None:
        case Cause::Other:
            break;
    }
    return CommandFailure(CommandWords::tr("The export of %1 failed").arg(monthInSentence(year, month)),
                          error.text);
}

CommandFailure writeFailure(const ExportFailure& error, const QString& path) {
    // Giving both values to one arg() call replaces the markers in a single pass, so a "%2" inside
    // the path is not taken for the reason's place.
    return CommandFailure(
        CommandWords::tr("Cannot write %1: %2").arg(path, ExportFailure::reasonText(error.reason())),
        QString::fromUtf8(error.what()));
}

CommandFailure notActivated(const QString& detail) {
    return CommandFailure(
        CommandWords::tr("This computer is not activated: run `pellmore activate`, or set PELLMORE_API_KEY"),
        detail);
}

void report(QTextStream& err, const QString& command, const CommandFailure& failure) {
    err << command << ": " << failure.message() << "\n";
    // The second line appears only when it adds something: an empty detail, or one equal to the
    // message, is left out.
    if (!failure.detail().isEmpty() && failure.detail() != failure.message()) {
        err << "  " << failure.detail() << "\n";
    }
    err.flush();
}

void report(QTextStream& err, const UsageError& error) {
    err << "pellmore: " << error.message() << "\n" << CommandWords::tr("Try 'pellmore --help'.") << "\n";
    err.flush();
}

int ending(QTextStream& err, const QString& command, const std::exception_ptr& failure) {
    if (!failure) {
        return command_line::success;
    }
    try {
        // Rethrown to be sorted by type. CommandFailure must come before std::exception, its base,
        // or the broader handler would take it and lose its detail.
        std::rethrow_exception(failure);
    } catch (const CommandFailure& failed) {
        report(err, command, failed);
    } catch (const std::exception& error) {
        report(err, command, CommandFailure(QString::fromUtf8(error.what())));
    } catch (...) {
        report(err, command, CommandFailure(QStringLiteral("Unknown error")));
    }
    return command_line::failure;
}

ConfigStore configuration(const CommandContext& context) {
    ConfigStore config;
    try {
        // The order matters: the deployment's file is read second so that it lies over the
        // packaged one.
        config.load(context.configPath);
        config.loadOverride(context.deploymentConfigPath);
    } catch (const ConfigError& error) {
        // Both commands call this inside the try block of their run(), so an unreadable file ends
        // in a reported failure and exit code 1.
        throw CommandFailure(QString::fromUtf8(error.what()));
    }
    return config;
}

}  // namespace command_messages
