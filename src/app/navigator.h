#pragma once

#include "app/routes.h"

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QJSEngine;
class QQmlEngine;

// Named routes with replace-all navigation: the new route becomes the only one, so there is never
// a way back. Entering a route runs its binding (which may register route-scoped services);
// leaving it closes that scope in the service registry.
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY currentRouteChanged)

public:
    static Navigator& instance();
    static Navigator* create(QQmlEngine*, QJSEngine*);

    QString currentRoute() const { return currentRoute_; }
    Q_INVOKABLE void replaceAll(const QString& route);

    using Binding = std::function<void()>;
    void setBinding(const QString& route, Binding binding);

    // Back to the initial route without running any hook; for tests.
    void reset();

signals:
    void currentRouteChanged();

private:
    explicit Navigator(QObject* parent = nullptr);

    QString currentRoute_ = routes::splash;
    QHash<QString, Binding> bindings_;
};
