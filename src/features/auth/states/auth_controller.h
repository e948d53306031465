#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QString>

class ApiService;
class PreferencesStore;
class QJSEngine;
class QQmlEngine;

// The user's session on this installation: the activated employee's name, and logout. It says when
// a session starts or ends; where the application goes then is the application's to decide.
class AuthController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString employee_name READ employeeName WRITE setEmployeeName NOTIFY employeeNameChanged)

public:
    static constexpr auto kEmployeeNameKey = "employee_name";

    AuthController(PreferencesStore& preferences, ApiService& api, QObject* parent = nullptr);
    // The instance registered in the service registry.
    static AuthController* create(QQmlEngine*, QJSEngine*);

    QString employeeName() const { return employeeName_; }
    void setEmployeeName(const QString& name);

    QCoro::Task<> loadEmployeeName();
    // A device was just activated: keeps the key and the employee's name, then says that the session
    // started. A store failure stops at that step and propagates, and no session starts.
    QCoro::Task<> startSession(QString apiKey, QString employeeName);
    // Forgets the employee and the API key, then says that the session ended. A store failure stops
    // at that step and propagates.
    QCoro::Task<> logout();
    // For QML: runs logout; a failure is reported through logoutFailed.
    Q_INVOKABLE void requestLogout();

signals:
    void employeeNameChanged();
    void logoutFailed(const QString& message);
    // The key and the employee's name are kept: the session's figures can be read.
    void sessionStarted();
    // Logout forgot the key and the name: nothing of the session may stay.
    void sessionEnded();

private:
    PreferencesStore& preferences_;
    ApiService& api_;
    QString employeeName_;
};
