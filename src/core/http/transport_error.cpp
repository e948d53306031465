/*
 * Turns a network error code and its text into an exception with a Kind and a message. fromReply
 * picks the Kind through kindOf, the constructor has textForm put causeText's words in front of
 * Qt's text, and cancelled() takes the same path with a fixed code. isSocketOrProtocolFailure then
 * sorts errors by Kind alone.
 */
#include "core/http/transport_error.h"

namespace {

using Kind = TransportError::Kind;

// The switch has no default, so that a compiler can warn when a new Kind has no words here;
// `other` falls out to the general text.
const char* causeText(Kind kind) {
    switch (kind) {
        case Kind::connectionRefused:
            return "Connection refused";
        case Kind::hostNotFound:
            return "Failed host lookup";
        case Kind::networkUnreachable:
            return "Network is unreachable";
        case Kind::hostUnreachable:
            return "No route to host";
        case Kind::timedOut:
            return "Connection timed out";
        case Kind::connectionClosed:
            return "Connection closed by the server";
        case Kind::socketFailure:
            return "Socket error";
        case Kind::protocolFailure:
            return "HTTP protocol error";
        case Kind::tlsFailure:
            return "TLS handshake failed";
        case Kind::cancelled:
            return "Request cancelled";
        case Kind::other:
            break;
    }
    return "Request failed";
}

// A refused connection with the text "Connection refused" yields just that, while hostNotFound
// with "Host x not found" yields "Failed host lookup: Host x not found".
std::string textForm(Kind kind, const QString& platformText) {
    std::string text = causeText(kind);
    // Qt's text sometimes is the cause itself ("Connection refused"): saying it twice helps nobody.
    if (!platformText.isEmpty() && platformText.toStdString() != text) {
        text += ": ";
        text += platformText.toStdString();
    }
    return text;
}

Kind kindOf(QNetworkReply::NetworkError code, const QString& qtText) {
    using E = QNetworkReply::NetworkError;
    switch (code) {
        case E::ConnectionRefusedError:
        case E::ProxyConnectionRefusedError:
            return Kind::connectionRefused;
        case E::HostNotFoundError:
        case E::ProxyNotFoundError:
            return Kind::hostNotFound;
        case E::TemporaryNetworkFailureError:
        case E::NetworkSessionFailedError:
            return Kind::networkUnreachable;
        case E::TimeoutError:
        case E::ProxyTimeoutError:
            return Kind::timedOut;
        case E::RemoteHostClosedError:
        case E::ProxyConnectionClosedError:
            return Kind::connectionClosed;
        case E::UnknownNetworkError:
        case E::UnknownProxyError:
            // Qt folds the unreachable errors of connect() into this code; only its text tells them apart.
            if (qtText.contains(QLatin1String("Network unreachable"), Qt::CaseInsensitive)) {
                return Kind::networkUnreachable;
            }
            if (qtText.contains(QLatin1String("Host unreachable"), Qt::CaseInsensitive)) {
                return Kind::hostUnreachable;
            }
            return Kind::socketFailure;
        case E::SslHandshakeFailedError:
            return Kind::tlsFailure;
        case E::OperationCanceledError:
            return Kind::cancelled;
        case E::NoError:  // finished without an HTTP status line
        case E::TooManyRedirectsError:
        case E::InsecureRedirectError:
        case E::ProtocolInvalidOperationError:
        case E::ProtocolFailure:
            return Kind::protocolFailure;
        // Unlisted codes, such as ProtocolUnknownError for an unsupported URL scheme, end here and
        // so do not count as socket or protocol failures.
        default:
            return Kind::other;
    }
}

}  // namespace

// The base class is built before the members, so textForm works from the parameters and not from
// kind_ or platformText_.
TransportError::TransportError(Kind kind, const QString& platformText)
    : std::runtime_error(textForm(kind, platformText)), kind_(kind), platformText_(platformText) {}

TransportError TransportError::fromReply(QNetworkReply::NetworkError code, const QString& qtText) {
    // Qt says "Unknown error" for NoError; an empty detail is more honest there.
    const QString detail = code == QNetworkReply::NoError ? QString() : qtText;
    // kindOf gets Qt's full text because it may have to search it; only the message uses `detail`.
    // NoError thus reads "HTTP protocol error" with nothing after it.
    return TransportError(kindOf(code, qtText), detail);
}

// The message comes out as "Request cancelled: Operation canceled".
TransportError TransportError::cancelled() {
    return fromReply(QNetworkReply::OperationCanceledError, QStringLiteral("Operation canceled"));
}

bool TransportError::isSocketOrProtocolFailure() const {
    switch (kind_) {
        case Kind::tlsFailure:
        case Kind::cancelled:
        case Kind::other:
            return false;
        // A Kind added later counts as a socket or protocol failure unless it is listed above.
        default:
            return true;
    }
}
