#pragma once

#include "core/http/http_client.h"
#include "shared/auth/models/pairing_models.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

using PairingClock = std::function<QDateTime()>;

// How fast a pairing polls and which clock decides the code's expiry; tests make both quick.
struct PairingOptions {
    std::chrono::milliseconds pollPeriod{2500};
    PairingClock now = [] { return QDateTime::currentDateTimeUtc(); };
};

// One pairing with the pairing server, end to end: open a session, poll until the administrator
// decides or the code expires, then claim the API key and the employee's name. Keeps nothing on disk.
//
// Create it with std::make_shared: a running pairing and its in-flight polls keep the service alive
// until they end, so whoever drops it need not wait for them.
class PairingService : public QObject, public std::enable_shared_from_this<PairingService> {
    Q_OBJECT

public:
    using Clock = PairingClock;
    using Options = PairingOptions;

    PairingService(QString vornBaseUrl, QString appSlug, Options options = {});
    ~PairingService() override;

    const QString& vorn_base_url() const { return vornBaseUrl_; }
    const QString& app_slug() const { return appSlug_; }
    Pairing::State state() const { return state_; }
    const std::optional<PairingStartResult>& startResult() const { return startResult_; }

    // Called synchronously after every change of state.
    std::function<void(Pairing::State)> onStateChanged;

    // One call per service. Fails with PairingException, TransportError, BodyDecodeError or
    // JsonReadError; after `cancel` it fails with PairingException "Cancelled" and leaves the state
    // `idle`.
    QCoro::Task<PairingClaimResult> performFullPairing();
    // Stops polling and starts no further request.
    void cancel();

signals:
    // The wait for a verdict is over: a verdict was decided or the pairing was cancelled.
    void waitEnded();

private:
    QCoro::Task<PairingStartResult> startSession();
    QCoro::Task<PairingClaimResult> claimCredentials(QString sessionId, QString claimToken);
    QCoro::Task<QString> waitForVerdict();
    void pollOnce();
    QCoro::Task<> poll(std::shared_ptr<PairingService> keepAlive);
    void decide(const QString& verdict);
    void stopPolling();
    void setState(Pairing::State state);
    QString url(const QString& path) const;

    QString vornBaseUrl_;
    QString appSlug_;
    Options options_;
    Pairing::State state_ = Pairing::State::Idle;
    std::optional<PairingStartResult> startResult_;
    // Deleted later: it may stop while its own timeout is being delivered.
    QTimer* pollTimer_ = nullptr;
    std::optional<QString> verdict_;
    bool cancelled_ = false;
    HttpClient http_;
};
