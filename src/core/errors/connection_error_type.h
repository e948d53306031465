#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

// Which of the two connection-failure pages a failure calls for. The values are capitalised so
// that QML can name them (ConnectionError.NoNetwork).
namespace ConnectionError {
Q_NAMESPACE
QML_ELEMENT

enum class Type {
    NoNetwork,
    ServerUnavailable,
};
Q_ENUM_NS(Type)

}  // namespace ConnectionError

using ConnectionErrorType = ConnectionError::Type;
