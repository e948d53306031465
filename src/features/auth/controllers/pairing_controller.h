#pragma once

#include "shared/auth/models/pairing_models.h"
#include "shared/auth/pairing_service.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class ApiService;
class AuthController;
class ConfigStore;
class Navigator;
class PreferencesStore;

// The activation screen's state: runs one pairing per attempt, mirrors its state, and once the
// administrator has approved the device stores the credentials and opens the dashboard. Lives as long
// as the "/pairing" route; its close hook is `dispose`.
class PairingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the /pairing route")
    // The PairingState's name: "idle", "starting", "waitingApproval", "claiming", "completed",
    // "rejected", "expired" or "error".
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    // What the screen shows for the state: "progress", "waiting", "success" or "failure".
    Q_PROPERTY(QString view READ view NOTIFY stateChanged)
    Q_PROPERTY(QString pairing_code READ pairingCode NOTIFY pairingCodeChanged)
    Q_PROPERTY(QString formattedCode READ formattedCode NOTIFY pairingCodeChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    // Invalid when there is no session.
    Q_PROPERTY(QDateTime expires_at READ expiresAt NOTIFY expiresAtChanged)
    // The device was activated but its credentials could not be stored: the dashboard stays closed.
    Q_PROPERTY(bool storingFailed READ storingFailed NOTIFY storingFailedChanged)

public:
    static constexpr auto kAppSlug = "pellmore";
    static constexpr auto kEmployeeNameKey = "employee_name";

    struct Dependencies {
        const ConfigStore& config;
        ApiService& api;
        PreferencesStore& preferences;
        AuthController& auth;
        Navigator& navigator;
        PairingService::Options options = {};
    };

    explicit PairingController(Dependencies dependencies, QObject* parent = nullptr);
    ~PairingController() override;

    PairingState state() const { return state_; }
    QString stateName() const { return pairingStateName(state_); }
    QString view() const;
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
    Q_INVOKABLE void requestStartPairing();
    // The route's close hook: cancels the current pairing. The controller shows nothing afterwards.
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
    QCoro::Task<> storeCredentials(PairingClaimResult claim);

    const ConfigStore& config_;
    ApiService& api_;
    PreferencesStore& preferences_;
    AuthController& auth_;
    Navigator& navigator_;
    PairingService::Options options_;

    PairingState state_ = PairingState::idle;
    QString pairingCode_;
    QString errorMessage_;
    QDateTime expiresAt_;
    bool storingFailed_ = false;
    bool disposed_ = false;
    std::shared_ptr<PairingService> service_;
};
