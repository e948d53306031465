#pragma once

#include "core/config/config_store.h"
#include "shared/auth/pairing_service.h"

#include <QDate>
#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>

class QIODevice;
class SecureStore;
class PreferencesStore;

// What a command run from a terminal is given by its host: the stores, the two streams and what they
// are connected to. Tests give fakes and buffers.
struct CommandContext {
    // The packaged configuration.
    QString configPath = QStringLiteral(":/.env.prod");
    // PELLMORE_API_KEY, for machines without a desktop keyring: used instead of the stored key.
    std::optional<QString> environmentKey;
    SecureStore& keychain;
    PreferencesStore& preferences;
    // The export's bytes (or the key printed by `activate --print-key`), and nothing else.
    QIODevice& standardOutput;
    // Every message, warning and progress line.
    QTextStream& standardError;
    // The deployment's configuration, read over the packaged one when it exists.
    QString deploymentConfigPath = kDeploymentConfigPath;
    // A PDF or a workbook is never written to a terminal, where it would only garble the screen.
    bool standardOutputIsTerminal = false;
    // On a terminal the pairing's countdown is rewritten in place; elsewhere (a log) it is left out.
    bool standardErrorIsTerminal = false;
    // The month after this day's is not over yet, nor begun: no export asks for it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // How fast a pairing polls and which clock decides its code's expiry; tests make both quick.
    PairingOptions pairing = {};
};

namespace command_line {

enum ExitCode { success = 0, failure = 1, usageError = 2 };

}  // namespace command_line
