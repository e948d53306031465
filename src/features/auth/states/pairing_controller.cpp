#include "features/auth/states/pairing_controller.h"

#include "core/config/config_store.h"
#include "core/utils/diagnostics.h"
#include "features/auth/states/auth_controller.h"

#include <utility>

namespace {

bool isFinal(Pairing::State state) {
    return state == Pairing::State::Completed || state == Pairing::State::Rejected ||
           state == Pairing::State::Expired || state == Pairing::State::Error;
}

}  // namespace

QString PairingController::pairingServerUrl(const ConfigStore& config) {
    return config.get(QStringLiteral("VORN_BASE_URL")).value_or(QStringLiteral("http://127.0.0.1:7001"));
}

PairingController::PairingController(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      config_(dependencies.config),
      auth_(dependencies.auth),
      options_(std::move(dependencies.options)) {}

PairingController::~PairingController() {
    dispose();
}

PairingController::View PairingController::view() const {
    switch (state_) {
        case Pairing::State::WaitingApproval:
            return View::Waiting;
        case Pairing::State::Completed:
            return View::Success;
        case Pairing::State::Rejected:
        case Pairing::State::Expired:
        case Pairing::State::Error:
            return View::Failure;
        case Pairing::State::Idle:
        case Pairing::State::Starting:
        case Pairing::State::Claiming:
            break;
    }
    return View::Progress;
}

QString PairingController::formatCode(const QString& code) {
    if (code.size() != 6) {
        return code;
    }
    return code.left(3) + u' ' + code.right(3);
}

void PairingController::setErrorMessage(const QString& message) {
    if (errorMessage_ != message) {
        errorMessage_ = message;
        emit errorMessageChanged();
    }
}

void PairingController::setStoringFailed(bool failed) {
    if (storingFailed_ != failed) {
        storingFailed_ = failed;
        emit storingFailedChanged();
    }
}

void PairingController::mirror(const PairingService& service) {
    const auto& start = service.startResult();
    const QString code = start ? start->pairing_code : QString();
    const QDateTime expiry = start ? start->expires_at : QDateTime();
    const bool stateChanges = state_ != service.state();
    state_ = service.state();
    if (stateChanges) {
        emit stateChanged();
    }
    if (code != pairingCode_) {
        pairingCode_ = code;
        emit pairingCodeChanged();
    }
    if (expiry != expiresAt_ || expiry.isValid() != expiresAt_.isValid()) {
        expiresAt_ = expiry;
        emit expiresAtChanged();
    }
}

QCoro::Task<> PairingController::startPairing() {
    const LoadGuard::Ticket attempt = attempts_.begin();
    setErrorMessage(QString());
    setStoringFailed(false);

    std::shared_ptr<PairingService> service;
    try {
        service = std::make_shared<PairingService>(pairingServerUrl(config_), QString::fromLatin1(kAppSlug),
                                                   options_);
    } catch (const std::exception& error) {
        // Only an unloaded configuration gets here; it must not escape a task nobody awaits.
        setErrorMessage(QString::fromUtf8(error.what()));
        diagnostics::write(QStringLiteral("[Pairing] Unexpected error: ") + errorMessage_);
        co_return;
    }
    // The previous service normally has reached a final state (the screen offers a new attempt only
    // then) and is simply dropped; one still running is cancelled so that it stops polling. Either
    // way it no longer speaks to this controller.
    const std::shared_ptr<PairingService> previous = std::exchange(service_, service);
    if (previous) {
        previous->onStateChanged = nullptr;
        if (!isFinal(previous->state())) {
            previous->cancel();
        }
    }
    PairingService* raw = service.get();
    service->onStateChanged = [this, raw](Pairing::State) { mirror(*raw); };

    std::exception_ptr failure;
    try {
        PairingClaimResult claim = co_await service->performFullPairing();
        if (attempt.current()) {
            co_await storeCredentials(std::move(claim), attempt);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!attempt.current()) {
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const PairingException& error) {
        setErrorMessage(error.message());
        diagnostics::write(QStringLiteral("[Pairing] Error: ") + error.message());
    } catch (const std::exception& error) {
        setErrorMessage(QString::fromUtf8(error.what()));
        diagnostics::write(QStringLiteral("[Pairing] Unexpected error: ") + errorMessage_);
    }
}

QCoro::Task<> PairingController::storeCredentials(PairingClaimResult claim, LoadGuard::Ticket attempt) {
    // The service stays `completed` when storing fails: the screen keeps the success text and says
    // what went wrong instead of opening a dashboard that would forget the key at the next start.
    try {
        co_await auth_.startSession(claim.api_key, claim.employee_name);
    } catch (const std::exception& error) {
        if (!attempt.current()) {
            co_return;
        }
        setErrorMessage(QString::fromUtf8(error.what()));
        setStoringFailed(true);
        diagnostics::write(QStringLiteral("[Pairing] Unexpected error: ") + errorMessage_);
    }
}

void PairingController::requestStartPairing() {
    startPairing();
}

void PairingController::dispose() {
    attempts_.invalidate();
    // Once: a service is cancelled only while it runs, and never twice.
    if (const std::shared_ptr<PairingService> service = std::exchange(service_, nullptr)) {
        // The screen is going away: nothing it could still show may change.
        service->onStateChanged = nullptr;
        if (!isFinal(service->state())) {
            service->cancel();
        }
    }
}
