#include "app/navigator.h"

#include <QJSEngine>

Navigator::Navigator(QObject* parent) : QObject(parent) {}

Navigator& Navigator::instance() {
    static Navigator* navigator = new Navigator();
    return *navigator;
}

Navigator* Navigator::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void Navigator::replaceAll(const QString& route) {
    currentRoute_ = route;
    emit currentRouteChanged();
}

void Navigator::reset() {
    currentRoute_ = QStringLiteral("/");
    emit currentRouteChanged();
}
