/*
 * Decides whether a failure is a connection failure, and which of the two error types it maps to.
 * Both questions have an exception_ptr form that unpacks the stored exception and calls the
 * std::exception form, which relies on the kind of a TransportError and searches the message of
 * other exceptions for fixed phrases. The questions are independent: detectErrorType() does not
 * check that the error concerns a connection at all.
 */
#include "core/errors/connection_error_classification.h"

#include "core/http/transport_error.h"

#include <QLatin1String>
#include <QString>
#include <array>

namespace {

// A phrase counts wherever it stands in the message: "Connection timed out after 30 s" matches
// through "timed out".
constexpr std::array kConnectionPhrases = {
    QLatin1String("SocketException"),        QLatin1String("Connection refused"),
    QLatin1String("Network is unreachable"), QLatin1String("No route to host"),
    QLatin1String("Failed host lookup"),     QLatin1String("timed out"),
};

constexpr std::array kNoNetworkPhrases = {
    QLatin1String("network is unreachable"), QLatin1String("no route to host"),
    QLatin1String("no address associated"),  QLatin1String("failed host lookup"),
    QLatin1String("getaddrinfo failed"),
};

template <std::size_t N>
bool containsAny(const QString& text, const std::array<QLatin1String, N>& phrases, Qt::CaseSensitivity cs) {
    for (const QLatin1String& phrase : phrases) {
        if (text.contains(phrase, cs)) {
            return true;
        }
    }
    return false;
}

QString textForm(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

}  // namespace

// A failure our own client raised is classified by its kind; the words are the rule for texts that
// come from elsewhere.
bool isConnectionError(const std::exception& error) {
    // The type is tested first, so the message of a TransportError is never searched, whatever
    // words it holds.
    if (const auto* transport = dynamic_cast<const TransportError*>(&error)) {
        return transport->isSocketOrProtocolFailure();
    }
    return containsAny(textForm(error), kConnectionPhrases, Qt::CaseSensitive);
}

bool isConnectionError(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        // An exception_ptr gives no direct access to its object, so the exception is thrown again
        // and caught by type.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isConnectionError(e);
    } catch (...) {
        return false;  // no text form to read
    }
}

ConnectionErrorType detectErrorType(const std::exception& error) {
    if (const auto* transport = dynamic_cast<const TransportError*>(&error)) {
        switch (transport->kind()) {
            case TransportError::Kind::hostNotFound:
            case TransportError::Kind::networkUnreachable:
            case TransportError::Kind::hostUnreachable:
                return ConnectionErrorType::NoNetwork;
            default:
                return ConnectionErrorType::ServerUnavailable;
        }
    }
    return containsAny(textForm(error), kNoNetworkPhrases, Qt::CaseInsensitive)
               ? ConnectionErrorType::NoNetwork
               : ConnectionErrorType::ServerUnavailable;
}

ConnectionErrorType detectErrorType(const std::exception_ptr& error) {
    if (!error) {
        return ConnectionErrorType::ServerUnavailable;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return detectErrorType(e);
    } catch (...) {
        return ConnectionErrorType::ServerUnavailable;
    }
}
