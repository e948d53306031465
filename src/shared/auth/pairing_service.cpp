#include "shared/auth/pairing_service.h"

#include "core/http/body_decoding.h"
#include "core/http/body_text.h"
#include "core/utils/diagnostics.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString kApproved = QStringLiteral("APPROVED");
const QString kRejected = QStringLiteral("REJECTED");
const QString kExpired = QStringLiteral("EXPIRED");

HttpHeaders jsonHeaders() {
    return {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
}

QByteArray jsonBody(const QString& key, const QString& value) {
    return QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
}

// A server that answers with the wrong status may still send the session's or the account's secret in
// the body; the failure text reaches the console and the screen, so those values are masked.
QString withoutSecrets(QString body) {
    static const QRegularExpression secret(
        QStringLiteral(R"re(("(?:claim_token|api_key)"\s*:\s*)"(?:[^"\\]|\\.)*")re"));
    return body.replace(secret, QStringLiteral(R"(\1"[hidden]")"));
}

// The status comes first and stays, whatever the body: one that cannot be decoded is named as such.
QString failureText(const QString& what, const HttpResponse& response) {
    return what + QString::number(response.statusCode) + u' ' + withoutSecrets(BodyText::of(response).text);
}

// The error's text form, as the poll diagnostics show it.
QString textForm(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const PairingException& e) {
        return e.toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

PairingService::PairingService(QString vornBaseUrl, QString appSlug, Options options)
    : vornBaseUrl_(std::move(vornBaseUrl)), appSlug_(std::move(appSlug)), options_(std::move(options)) {}

PairingService::~PairingService() = default;

QString PairingService::url(const QString& path) const {
    return vornBaseUrl_ + path;
}

void PairingService::setState(Pairing::State state) {
    state_ = state;
    if (onStateChanged) {
        onStateChanged(state);
    }
}

QCoro::Task<PairingClaimResult> PairingService::performFullPairing() {
    // Held until the pairing ends, so that the owner may drop the service at any moment.
    const std::shared_ptr<PairingService> self = shared_from_this();
    try {
        setState(Pairing::State::Starting);
        startResult_ = co_await startSession();
        if (cancelled_) {
            throw PairingException(QStringLiteral("Cancelled"));
        }
        setState(Pairing::State::WaitingApproval);
        const QString verdict = co_await waitForVerdict();
        stopPolling();
        if (verdict == kApproved) {
            setState(Pairing::State::Claiming);
            PairingClaimResult claim =
                co_await claimCredentials(startResult_->session_id, startResult_->claim_token);
            if (cancelled_) {
                throw PairingException(QStringLiteral("Cancelled"));
            }
            setState(Pairing::State::Completed);
            co_return claim;
        }
        if (verdict == kRejected) {
            setState(Pairing::State::Rejected);
            throw PairingException(QStringLiteral("Session rejected by admin"));
        }
        setState(Pairing::State::Expired);
        throw PairingException(QStringLiteral("Session expired"));
    } catch (...) {
        stopPolling();
        // A cancelled pairing has already been put back to `idle`.
        if (!cancelled_ && state_ != Pairing::State::Rejected && state_ != Pairing::State::Expired) {
            setState(Pairing::State::Error);
        }
        throw;
    }
}

QCoro::Task<PairingStartResult> PairingService::startSession() {
    const HttpResponse response =
        co_await http_.post(QUrl(url(QStringLiteral("/api/v1/pairing/sessions/start"))), jsonHeaders(),
                            jsonBody(QStringLiteral("app_slug"), appSlug_));
    if (response.statusCode != 201) {
        throw PairingException(failureText(QStringLiteral("Failed to start pairing session: "), response));
    }
    co_return PairingStartResult::fromJson(decodeBodyAsUtf8(response));
}

QCoro::Task<PairingClaimResult> PairingService::claimCredentials(QString sessionId, QString claimToken) {
    const HttpResponse response = co_await http_.post(
        QUrl(url(QStringLiteral("/api/v1/pairing/sessions/") + sessionId + QStringLiteral("/claim"))),
        jsonHeaders(), jsonBody(QStringLiteral("claim_token"), claimToken));
    if (response.statusCode != 200) {
        throw PairingException(failureText(QStringLiteral("Failed to claim credentials: "), response));
    }
    co_return PairingClaimResult::fromJson(decodeBodyAsUtf8(response));
}

QCoro::Task<QString> PairingService::waitForVerdict() {
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(options_.pollPeriod);
    connect(pollTimer_, &QTimer::timeout, this, &PairingService::pollOnce);
    pollTimer_->start();
    pollOnce();
    // The first poll may have decided already (an expiry in the past), before anything could wait.
    if (!verdict_ && !cancelled_) {
        co_await qCoro(this, &PairingService::waitEnded);
    }
    if (cancelled_) {
        throw PairingException(QStringLiteral("Cancelled"));
    }
    co_return *verdict_;
}

void PairingService::pollOnce() {
    poll(shared_from_this());
}

QCoro::Task<> PairingService::poll(std::shared_ptr<PairingService> keepAlive) {
    Q_UNUSED(keepAlive);  // held by the frame until this poll's answer has been read
    if (verdict_ || cancelled_) {
        co_return;
    }
    if (options_.now() > startResult_->expires_at) {
        decide(kExpired);
        co_return;
    }
    try {
        const HttpResponse response =
            co_await http_.get(QUrl(url(QStringLiteral("/api/v1/pairing/sessions/") +
                                        startResult_->session_id + QStringLiteral("/status"))),
                               {});
        if (response.statusCode != 200) {
            diagnostics::write(QStringLiteral("[PairingService] Poll error: ") +
                               QString::number(response.statusCode));
            co_return;
        }
        const QString status = pairingStatusFromJson(decodeBodyAsUtf8(response));
        if (status == kApproved || status == kRejected || status == kExpired) {
            decide(status);
        }
    } catch (...) {
        diagnostics::write(QStringLiteral("[PairingService] Poll exception: ") +
                           textForm(std::current_exception()));
    }
}

void PairingService::decide(const QString& verdict) {
    // The first verdict wins; answers of overlapping polls that arrive later are ignored, and
    // nothing is decided for a cancelled pairing.
    if (verdict_ || cancelled_) {
        return;
    }
    verdict_ = verdict;
    stopPolling();
    emit waitEnded();
}

void PairingService::stopPolling() {
    if (pollTimer_) {
        pollTimer_->stop();
        pollTimer_->deleteLater();
        pollTimer_ = nullptr;
    }
}

void PairingService::cancel() {
    stopPolling();
    cancelled_ = true;
    setState(Pairing::State::Idle);
    emit waitEnded();
}
