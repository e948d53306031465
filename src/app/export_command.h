#pragma once

#include "core/config/config_store.h"

#include <QCoroTask>
#include <QStringList>
#include <QTextStream>
#include <optional>

class SecureStore;
class PreferencesStore;

// `pellmore export VIEW --year Y --month M [--output FILE] [--api-url URL]`: the CSV file of a
// view's month, without a window, byte for byte what the view's button writes.
namespace export_command {

// What the command accepts as VIEW and as --format, in the order the help lists them.
QStringList viewNames();
QStringList formatNames();

// Whether the program's arguments ask for the command line (an export, or the help) rather than the
// window.
bool wanted(const QStringList& arguments);

struct Context {
    // The packaged configuration.
    QString configPath = QStringLiteral(":/.env.prod");
    // PELLMORE_API_KEY, for machines without a desktop keyring: used instead of the stored key.
    std::optional<QString> environmentKey;
    SecureStore& keychain;
    PreferencesStore& preferences;
    // The file's bytes go here when no --output is given.
    QIODevice& standardOutput;
    QTextStream& standardError;
    // The deployment's configuration, read over the packaged one when it exists.
    QString deploymentConfigPath = kDeploymentConfigPath;
};

enum ExitCode { success = 0, failure = 1, usageError = 2 };

// Runs the command; never throws: every failure is a line on standard error and an exit code, with
// nothing written (an existing output file stays as it was).
QCoro::Task<int> run(QStringList arguments, Context context);

}  // namespace export_command
