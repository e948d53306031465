#pragma once

#include <QString>
#include <stdexcept>

// A back-office answer outside 200 to 299. The text form ("ApiException: 404 - Not found") is what error
// panels show and what the connection-failure classifier inspects.
class ApiException : public std::runtime_error {
public:
    ApiException(int statusCode, const QString& message)
        : std::runtime_error(textForm(statusCode, message).toStdString()),
          statusCode_(statusCode),
          message_(message) {}

    int statusCode() const { return statusCode_; }
    // The back office has no data for what was asked (404): a month without data, not a failure to
    // the user. Decided here alone.
    bool meansNoData() const { return statusCode_ == 404; }
    const QString& message() const { return message_; }
    QString toString() const { return textForm(statusCode_, message_); }

private:
    static QString textForm(int statusCode, const QString& message) {
        return QStringLiteral("ApiException: %1 - %2").arg(statusCode).arg(message);
    }

    int statusCode_;
    QString message_;
};
