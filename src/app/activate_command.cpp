/*
 * Runs one pairing from the terminal, showing its steps on standard error, then either prints the
 * claimed key or stores it. run() answers bad arguments with the usage exit code and hands
 * whatever activate() throws to command_messages::ending(). activate() tries the keychain first,
 * then drives PairingService, whose state callback feeds PairingReport, and gives the key to
 * ApiService only after a successful claim.
 */
#include "app/activate_command.h"

#include "app/command_messages.h"
#include "core/config/config_store.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "features/auth/presentation/pairing_countdown.h"
#include "features/auth/states/auth_controller.h"
#include "features/auth/states/pairing_controller.h"
#include "services/api_service.h"
#include "shared/auth/pairing_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QTimer>
#include <memory>

namespace activate_command {
namespace {

struct Request {
    bool printKey = false;
    // Empty when the option is absent; the address then comes from the configuration.
    std::optional<QString> pairingUrl;
};

Request parseRequest(const QStringList& arguments) {
    QCommandLineParser parser;
    const QString printKey = QStringLiteral("print-key"), pairingUrl = QStringLiteral("pairing-url");
    parser.addOptions({{printKey, QString()}, {pairingUrl, QString(), QStringLiteral("url")}});
    // parse() reports an error by its return value, where process() would end the program itself.
    if (!parser.parse(arguments)) {
        throw UsageError(parser.errorText());
    }
    // The parser skips the program's name, so position 0 is the command word and a second
    // positional is already one too many.
    if (parser.positionalArguments().size() > 1) {
        throw UsageError(
            CommandWords::tr("Unexpected argument \"%1\"").arg(parser.positionalArguments().at(1)));
    }
    Request request;
    request.printKey = parser.isSet(printKey);
    if (parser.isSet(pairingUrl)) {
        request.pairingUrl = parser.value(pairingUrl);
    }
    return request;
}

// What the pairing shows while it runs, on standard error: the code once it is there, its countdown
// rewritten in place on a terminal, and each step.
class PairingReport {
public:
    PairingReport(PairingService& service, const CommandContext& context)
        : service_(service),
          err_(context.standardError),
          live_(context.standardErrorIsTerminal),
          now_(context.pairing.now) {
        countdown_.setInterval(1000);
        // The lambda captures `this`; the timer that calls it is a member, so the connection ends
        // with the report.
        QObject::connect(&countdown_, &QTimer::timeout, [this] { showCountdown(); });
    }

    // Whatever the new state, the countdown stops and its line is ended first, or the next message
    // would be written onto the line being rewritten. Rejected and Expired print nothing here:
    // activate() words them.
    void stateChanged(Pairing::State state) {
        endCountdownLine();
        switch (state) {
            case Pairing::State::Starting:
                err_ << CommandWords::tr("Starting activation...") << "\n";
                break;
            case Pairing::State::WaitingApproval:
                showCode();
                break;
            case Pairing::State::Claiming:
                err_ << CommandWords::tr("Approved. Retrieving credentials...") << "\n";
                break;
            default:
                break;
        }
        err_.flush();
    }

private:
    // Needs the service's start result to be there already, as it is dereferenced at once.
    void showCode() {
        const PairingStartResult& start = *service_.startResult();
        err_ << CommandWords::tr("Give this code to your administrator to activate this computer:")
             << "\n\n    " << PairingController::formatCode(start.pairing_code) << "\n\n";
        if (live_) {
            // Drawn once by hand, because the timer's first tick comes only a second later.
            showCountdown();
            countdown_.start();
            return;
        }
        // A log gets the time once, rather than a line a second.
        err_ << CommandWords::tr("The code expires at %1. Waiting for the approval...")
                    .arg(QLocale().toString(start.expires_at.toLocalTime().time(), QLocale::ShortFormat))
             << "\n";
    }

    void showCountdown() {
        const int seconds =
            PairingCountdown::remainingSecondsBetween(now_(), service_.startResult()->expires_at);
        // The carriage return goes back to the start of the same line, and the two trailing spaces
        // cover the tail of a slightly longer previous text.
        err_ << "\r"
             << CommandWords::tr("Waiting for the approval... the code expires in %1")
                    .arg(PairingCountdown::format(seconds))
             << "  ";
        err_.flush();
        countdownShown_ = true;
    }

    // Called at each state change, so it must do nothing when no countdown line is open, as in a
    // log or before the code is shown. Clearing the flag keeps the next call from adding a blank
    // line.
    void endCountdownLine() {
        countdown_.stop();
        if (countdownShown_) {
            err_ << "\n";
            countdownShown_ = false;
        }
    }

    PairingService& service_;
    QTextStream& err_;
    bool live_;
    PairingClock now_;
    QTimer countdown_;
    bool countdownShown_ = false;
};

// Whether the keychain answers, asked before pairing: a key claimed and then not kept would be lost.
QCoro::Task<std::optional<QString>> keychainFailure(SecureStore& keychain) {
    try {
        // The value read is dropped: only an exception counts as a failure, and its text becomes
        // the detail of the message.
        co_await keychain.read(QString::fromLatin1(ApiService::kApiKeyEntry));
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
    co_return std::nullopt;
}

QCoro::Task<> activate(Request request, CommandContext& context) {
    ConfigStore config = command_messages::configuration(context);
    // With --print-key nothing is stored, so the keychain is not even asked.
    if (!request.printKey) {
        if (const std::optional<QString> failure = co_await keychainFailure(context.keychain)) {
            throw CommandFailure(
                CommandWords::tr("The keychain cannot be reached, so the key could not be kept: run "
                                 "`pellmore activate --print-key` and keep the key yourself"),
                *failure);
        }
    }
    const QString url = request.pairingUrl.value_or(PairingController::pairingServerUrl(config));
    auto service = std::make_shared<PairingService>(url, QString::fromLatin1(PairingController::kAppSlug),
                                                    context.pairing);
    PairingReport report(*service, context);
    service->onStateChanged = [&report](Pairing::State state) { report.stateChanged(state); };

    std::optional<PairingClaimResult> claim;
    // The handlers store the failure instead of throwing it, so that success and failure both pass
    // the line that detaches the callback.
    std::optional<CommandFailure> failed;
    try {
        claim = co_await service->performFullPairing();
    } catch (const PairingException& error) {
        // The service's state, not the exception, tells a rejection or an expiry from the other
        // failures. Those two need no technical detail; the rest name the server and keep the
        // error's text.
        if (service->state() == Pairing::State::Rejected) {
            failed = CommandFailure(CommandWords::tr("Activation rejected by administrator."));
        } else if (service->state() == Pairing::State::Expired) {
            failed =
                CommandFailure(CommandWords::tr("Activation code expired: run `pellmore activate` again."));
        } else {
            failed = CommandFailure(
                CommandWords::tr("The activation failed at the pairing server %1").arg(url), error.message());
        }
    } catch (const std::exception& error) {
        failed = CommandFailure(CommandWords::tr("Cannot reach the pairing server at %1").arg(url),
                                QString::fromUtf8(error.what()));
    }
    // The callback captures `report` by reference, and `report` is destroyed before `service`, so
    // it is detached while both still exist.
    service->onStateChanged = nullptr;
    if (failed) {
        throw *failed;
    }
    if (request.printKey) {
        // Standard output gets the key and a newline only, so that it can be redirected as it is;
        // the explanation goes to standard error.
        context.standardOutput.write(claim->api_key.toUtf8() + '\n');
        context.standardError << CommandWords::tr(
                                     "Activated for %1. The key above is kept nowhere else: store it where "
                                     "only the account that exports can read it.")
                                     .arg(claim->employee_name)
                              << "\n";
        context.standardError.flush();
        // Leaves before ApiService is created: neither the key nor the employee's name is stored.
        co_return;
    }
    ApiService api(config, context.preferences, context.keychain);
    try {
        co_await api.setApiKey(claim->api_key);
    } catch (const std::exception& error) {
        // The earlier check only reads, so storing can still fail here, after the key has been
        // claimed.
        throw CommandFailure(
            CommandWords::tr("The key could not be kept in the keychain: run `pellmore activate "
                             "--print-key` and keep the key yourself"),
            QString::fromUtf8(error.what()));
    }
    // Written after the key is kept, so that a failed store leaves no employee name behind.
    context.preferences.setString(QString::fromLatin1(AuthController::kEmployeeNameKey),
                                  claim->employee_name);
    context.standardError
        << CommandWords::tr("Activated for %1: the key is kept in the keychain.").arg(claim->employee_name)
        << "\n";
    context.standardError.flush();
}

}  // namespace

QCoro::Task<int> run(QStringList arguments, CommandContext context) {
    std::optional<Request> request;
    try {
        request = parseRequest(arguments);
    } catch (const UsageError& error) {
        command_messages::report(context.standardError, error);
        co_return command_line::usageError;
    }
    std::exception_ptr failure;
    try {
        // `context` is this coroutine's own by-value parameter, so the reference passed on stays
        // valid across suspensions.
        co_await activate(*request, context);
    } catch (...) {
        // Carried out of the handler whatever its type; ending() words it and returns 1, or
        // returns 0 when it stayed null.
        failure = std::current_exception();
    }
    co_return command_messages::ending(context.standardError, QStringLiteral("pellmore activate"), failure);
}

}  // namespace activate_command
