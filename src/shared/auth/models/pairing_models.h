#pragma once

#include <QtQml/qqmlregistration.h>
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <stdexcept>

namespace Pairing {
Q_NAMESPACE
QML_ELEMENT

// The states of one pairing, in the order a successful pairing passes through them; the last four
// are final for a service.
enum class State {
    Idle,
    Starting,
    WaitingApproval,
    Claiming,
    Completed,
    Rejected,
    Expired,
    Error,
};
Q_ENUM_NS(State)

}  // namespace Pairing

// The state's name as the screens compare it ("waitingApproval").
QString pairingStateName(Pairing::State state);

// The pairing protocol's own failures: an unexpected status, a verdict other than approval, a cancel.
class PairingException : public std::runtime_error {
public:
    explicit PairingException(const QString& message)
        : std::runtime_error(("PairingException: " + message).toStdString()), message_(message) {}

    const QString& message() const { return message_; }
    // "PairingException: " + message
    QString toString() const { return QStringLiteral("PairingException: ") + message_; }

private:
    QString message_;
};

// The opened session. `claim_token` is this session's secret: it goes out with the claim only and is
// never written anywhere.
struct PairingStartResult {
    QString session_id;
    QString pairing_code;
    QString claim_token;
    // An instant; a text without a zone designator is read as local time.
    QDateTime expires_at;

    // `json`: the response body as UTF-8 JSON text. Throws JsonReadError.
    static PairingStartResult fromJson(const QByteArray& json);
};

// The claimed credentials. Only `employee_name` and `api_key` are used; all five are required so
// that a half-issued answer is never taken for a pairing.
struct PairingClaimResult {
    QString employee_id;
    QString employee_name;
    QString api_key;
    QString app_slug;
    QString company_id;

    static PairingClaimResult fromJson(const QByteArray& json);
};

// The "status" member of a status answer. Throws JsonReadError when the body is no object or the
// member is missing or not a text.
QString pairingStatusFromJson(const QByteArray& json);

// ISO 8601 date-time: "Z" or a numeric offset gives that instant, no zone designator gives local
// time. An invalid QDateTime when the text is no such date-time.
QDateTime parsePairingInstant(const QString& text);
