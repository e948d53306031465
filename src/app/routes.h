/*
 * Defines the route strings once, as constants for C++, and offers the same values to QML through
 * a QObject whose read-only properties copy them. A new route that QML needs takes three entries:
 * the constant, the property and the member behind it.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The application's route names, for C++ and (as the Routes singleton) for QML.
namespace routes {
// Navigator::reset() writes this path as its own literal, so a change here must be made there too.
inline const QString splash = QStringLiteral("/");
inline const QString pairing = QStringLiteral("/pairing");
inline const QString dashboard = QStringLiteral("/dashboard");
inline const QString consumption = QStringLiteral("/consumption");
inline const QString byMachineType = QStringLiteral("/by-machine-type");
inline const QString byOperator = QStringLiteral("/by-operator");
inline const QString about = QStringLiteral("/about");
}  // namespace routes

class Routes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString splash MEMBER splash_ CONSTANT)
    Q_PROPERTY(QString pairing MEMBER pairing_ CONSTANT)
    Q_PROPERTY(QString dashboard MEMBER dashboard_ CONSTANT)
    Q_PROPERTY(QString consumption MEMBER consumption_ CONSTANT)
    Q_PROPERTY(QString byMachineType MEMBER byMachineType_ CONSTANT)
    Q_PROPERTY(QString byOperator MEMBER byOperator_ CONSTANT)
    Q_PROPERTY(QString about MEMBER about_ CONSTANT)

public:
    using QObject::QObject;

private:
    // Copied from the constants when the object is built; being const, they keep the promise of
    // the CONSTANT properties, which have no change signal.
    const QString splash_ = routes::splash;
    const QString pairing_ = routes::pairing;
    const QString dashboard_ = routes::dashboard;
    const QString consumption_ = routes::consumption;
    const QString byMachineType_ = routes::byMachineType;
    const QString byOperator_ = routes::byOperator;
    const QString about_ = routes::about;
};
