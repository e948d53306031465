#pragma once

#include <QNetworkReply>
#include <QString>
#include <stdexcept>

// A request that got no HTTP answer. The text form starts with the cause in the usual operating-system
// words ("Connection refused", "Failed host lookup", …) because the connection-failure classifier reads
// those words, and Qt's own texts ("Host x not found", "Network unreachable") do not carry them; Qt's text
// follows for the details.
class TransportError : public std::runtime_error {
public:
    enum class Kind {
        connectionRefused,
        hostNotFound,
        networkUnreachable,
        hostUnreachable,
        timedOut,
        connectionClosed,
        socketFailure,
        protocolFailure,
        tlsFailure,
        cancelled,
        other,
    };

    TransportError(Kind kind, const QString& platformText);

    // The error of a finished reply that carries no usable HTTP answer.
    static TransportError fromReply(QNetworkReply::NetworkError code, const QString& qtText);
    // A request or a reading given up because nobody waits for it any more: the same failure as an
    // aborted reply's, wherever the stop caught it.
    static TransportError cancelled();

    Kind kind() const { return kind_; }
    const QString& platformText() const { return platformText_; }
    // Failures to connect, resolve, send or receive, and broken HTTP exchanges; not a refused
    // certificate, a cancelled request or an unsupported URL.
    bool isSocketOrProtocolFailure() const;

private:
    Kind kind_;
    QString platformText_;
};
