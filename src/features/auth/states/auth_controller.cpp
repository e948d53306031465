/*
 * Starts and ends the employee's session across two stores, the API service for the key and the
 * preferences for the name. The session signals are emitted last, when both stores and the name in
 * memory are up to date, so listeners find the final state.
 */
#include "features/auth/states/auth_controller.h"

#include "core/platform/preferences_store.h"
#include "core/services/service_registry.h"
#include "services/api_service.h"

#include <QJSEngine>
#include <QPointer>

AuthController::AuthController(PreferencesStore& preferences, ApiService& api, QObject* parent)
    : QObject(parent), preferences_(preferences), api_(api) {}

AuthController* AuthController::create(QQmlEngine*, QJSEngine*) {
    AuthController* controller = &ServiceRegistry::instance().find<AuthController>();
    // Without this the QML engine could claim the object it gets from here and delete it, although
    // the service registry still hands it out.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void AuthController::setEmployeeName(const QString& name) {
    if (name == employeeName_) {
        return;
    }
    employeeName_ = name;
    emit employeeNameChanged();
}

QCoro::Task<> AuthController::loadEmployeeName() {
    setEmployeeName(preferences_.getString(QString::fromLatin1(kEmployeeNameKey)).value_or(QString()));
    co_return;
}

QCoro::Task<> AuthController::startSession(QString apiKey, QString employeeName) {
    // The controller may be destroyed while the key is being stored, so its members are touched
    // again only after this pointer has been tested.
    QPointer<AuthController> self(this);
    co_await api_.setApiKey(apiKey);
    if (!self) {
        co_return;
    }
    preferences_.setString(QString::fromLatin1(kEmployeeNameKey), employeeName);
    setEmployeeName(employeeName);
    emit sessionStarted();
}

QCoro::Task<> AuthController::logout() {
    preferences_.remove(QString::fromLatin1(kEmployeeNameKey));
    co_await api_.clearApiKey();
    setEmployeeName(QString());
    emit sessionEnded();
}

void AuthController::requestLogout() {
    // The pointer is passed as a parameter because the coroutine keeps its own copy of it; a
    // capture would vanish with the temporary lambda at the first suspension.
    [](QPointer<AuthController> self) -> QCoro::Task<> {
        try {
            co_await self->logout();
        } catch (const std::exception& error) {
            if (self) {
                emit self->logoutFailed(QString::fromUtf8(error.what()));
            }
        }
    }(this);
}
