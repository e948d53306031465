#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QString>

class ApiService;
class Navigator;
class PreferencesStore;
class QJSEngine;
class QQmlEngine;

// The user's session on this installation: the activated employee's name, and logout.
class AuthController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString employee_name READ employeeName WRITE setEmployeeName NOTIFY employeeNameChanged)

public:
    static constexpr auto kEmployeeNameKey = "employee_name";

    AuthController(PreferencesStore& preferences, ApiService& api, Navigator& navigator,
                   QObject* parent = nullptr);
    // The instance registered in the service registry.
    static AuthController* create(QQmlEngine*, QJSEngine*);

    QString employeeName() const { return employeeName_; }
    void setEmployeeName(const QString& name);

    QCoro::Task<> loadEmployeeName();
    // A device was just activated: keeps the key and the employee's name, then opens the dashboard.
    // A store failure stops at that step and propagates, with the dashboard still closed.
    QCoro::Task<> startSession(QString apiKey, QString employeeName);
    // Forgets the employee and the API key, then returns to activation. A store failure stops at
    // that step and propagates.
    QCoro::Task<> logout();
    // For QML: runs logout; a failure is reported through logoutFailed.
    Q_INVOKABLE void requestLogout();

signals:
    void employeeNameChanged();
    void logoutFailed(const QString& message);
    // Logout forgot the key; sent before the activation route opens.
    void sessionEnded();

private:
    PreferencesStore& preferences_;
    ApiService& api_;
    Navigator& navigator_;
    QString employeeName_;
};
