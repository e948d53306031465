#include "app/navigator.h"

#include "core/services/service_registry.h"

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
    const QString previous = currentRoute_;
    ServiceRegistry::instance().closeScope(previous);
    currentRoute_ = route;
    if (const auto it = bindings_.constFind(route); it != bindings_.cend() && *it) {
        (*it)();
    }
    emit currentRouteChanged();
}

void Navigator::setBinding(const QString& route, Binding binding) {
    bindings_.insert(route, std::move(binding));
}

void Navigator::reset() {
    currentRoute_ = QStringLiteral("/");
    emit currentRouteChanged();
}
