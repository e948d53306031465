/*
 * Keeps the name of the one route on show and announces each change to it, whether asked for
 * directly or caused by a session starting or ending.
 */
#include "app/navigator.h"

#include "features/auth/states/auth_controller.h"

#include <QJSEngine>

Navigator::Navigator(QObject* parent) : QObject(parent) {}

Navigator& Navigator::instance() {
    // Created on first use and never deleted, so references to it stay valid until the process
    // ends.
    static Navigator* navigator = new Navigator();
    return *navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine could take ownership and delete the instance that C++ code still
    // uses.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void Navigator::replaceAll(const QString& route) {
    // Stored before the signal, so a listener reading currentRoute() sees the new route; the
    // signal goes out even when the route is the same.
    currentRoute_ = route;
    emit currentRouteChanged();
}

void Navigator::followSessions(const AuthController& auth) {
    connect(&auth, &AuthController::sessionStarted, this, [this] { replaceAll(routes::dashboard); });
    connect(&auth, &AuthController::sessionEnded, this, [this] { replaceAll(routes::pairing); });
}

void Navigator::reset() {
    currentRoute_ = QStringLiteral("/");
    emit currentRouteChanged();
}
