#pragma once

#include "core/errors/connection_error_type.h"

#include <QObject>
#include <QString>
#include <exception>

// What a failed load leaves for its view to show, kept as a value: the panel it calls for and the
// failure's text form ("ApiException: 500 - …" for a back-office answer).
struct LoadError {
    Q_GADGET

public:
    // Capitalised so that QML can name them.
    enum class Kind {
        None,
        // A 404 answer: the month has no data, which is not an error to the user.
        NotFound,
        // The server could not be reached: the connection-error page, by its type.
        Connection,
        // Anything else: an error card with the text.
        Other,
    };
    Q_ENUM(Kind)

    // What went wrong, for a message in words: finer than the page the kind picks.
    enum class Cause {
        None,
        NoData,
        NoNetwork,
        Unreachable,
        // The back office refused the key (401, 403).
        RefusedKey,
        // Any other answer outside 200 to 299.
        ServerError,
        // An answer that could not be read: not text in its charset, or not the document expected.
        MalformedAnswer,
        Other,
    };
    Q_ENUM(Cause)

    Kind kind = Kind::None;
    Cause cause = Cause::None;
    // The connection page that the failure's text calls for, for every kind of failure.
    ConnectionErrorType connectionType = ConnectionErrorType::ServerUnavailable;
    // The status of a back-office answer; 0 for any other failure.
    int statusCode = 0;
    QString text;

    static LoadError from(const std::exception_ptr& error);

    // The failure in words, in the active language, for a reader of the screen: "The back office
    // answered with an error (500)"; `text` stays the detail. Empty without a failure.
    QString description() const;
};
