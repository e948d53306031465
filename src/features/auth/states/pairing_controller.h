#pragma once

#include "core/async/load_guard.h"
#include "shared/auth/models/pairing_models.h"
#include "shared/auth/pairing_service.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class AuthController;
class ConfigStore;

// The activation screen's state: runs one pairing per attempt, mirrors its state, and once the
// administrator has approved the device stores the credentials and opens the dashboard. Lives as long
// as its screen (see PairingServices); going, it cancels its pairing.
class PairingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made for its screen by PairingServices")
    Q_PROPERTY(Pairing::State state READ state NOTIFY stateChanged)
    // What the screen shows for the state.
    Q_PROPERTY(View view READ view NOTIFY stateChanged)
    Q_PROPERTY(QString pairing_code READ pairingCode NOTIFY pairingCodeChanged)
    Q_PROPERTY(QString formattedCode READ formattedCode NOTIFY pairingCodeChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // Invalid when there is no session.
    Q_PROPERTY(QDateTime expires_at READ expiresAt NOTIFY expiresAtChanged)
    // The device was activated but its credentials could not be stored: the dashboard stays closed.
    Q_PROPERTY(bool storingFailed READ storingFailed NOTIFY storingFailedChanged)

public:
    static constexpr auto kAppSlug = "pellmore";
    // The pairing server the configuration names, or the loopback one.
    static QString pairingServerUrl(const ConfigStore& config);

    enum class View { Progress, Waiting, Success, Failure };
    Q_ENUM(View)

    struct Dependencies {
        const ConfigStore& config;
        AuthController& auth;
        PairingService::Options options = {};
    };

    explicit PairingController(Dependencies dependencies, QObject* parent = nullptr);
    ~PairingController() override;

    Pairing::State state() const { return state_; }
    QString stateName() const { return pairingStateName(state_); }
    View view() const;
    const QString& pairingCode() const { return pairingCode_; }
    QString formattedCode() const { return formatCode(pairingCode_); }
    const QString& errorMessage() const { return errorMessage_; }
    const QDateTime& expiresAt() const { return expiresAt_; }
    bool storingFailed() const { return storingFailed_; }
    // The clock the pairing runs on; the countdown reads it too.
    QDateTime now() const { return options_.now(); }

    // A six-character code as "ABC 123"; any other code unchanged.
    static QString formatCode(const QString& code);

    // Never fails: every outcome ends in the observable state.
    QCoro::Task<> startPairing();
    // Starts startPairing and returns at once.
    Q_INVOKABLE void requestStartPairing();
    // Cancels the current pairing; the controller shows nothing afterwards. Its destruction does it.
    void dispose();

signals:
    void stateChanged();
    void pairingCodeChanged();
    void errorMessageChanged();
    void expiresAtChanged();
    void storingFailedChanged();

private:
    void mirror(const PairingService& service);
    void setErrorMessage(const QString& message);
    void setStoringFailed(bool failed);
    QCoro::Task<> storeCredentials(PairingClaimResult claim, LoadGuard::Ticket attempt);

    const ConfigStore& config_;
    AuthController& auth_;
    PairingService::Options options_;

    Pairing::State state_ = Pairing::State::Idle;
    QString pairingCode_;
    QString errorMessage_;
    QDateTime expiresAt_;
    bool storingFailed_ = false;
    // One ticket per attempt: a superseded attempt, or any attempt once disposed, shows nothing.
    LoadGuard attempts_;
    std::shared_ptr<PairingService> service_;
};
