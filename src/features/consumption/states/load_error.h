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

    Kind kind = Kind::None;
    // The connection page that the failure's text calls for, for every kind of failure.
    ConnectionErrorType connectionType = ConnectionErrorType::ServerUnavailable;
    // The status of a back-office answer; 0 for any other failure.
    int statusCode = 0;
    QString text;

    static LoadError from(const std::exception_ptr& error);
};
