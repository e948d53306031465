#pragma once

#include "app/routes.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

class AuthController;
class QJSEngine;
class QQmlEngine;

// Named routes with replace-all navigation: the new route becomes the only one, so there is never
// a way back. What a route's screen needs it is given as it is created, and goes with it.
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
    // A session that starts opens the dashboard; one that ends, the activation.
    void followSessions(const AuthController& auth);

    // Back to the initial route without running any hook; for tests.
    void reset();

signals:
    void currentRouteChanged();

private:
    explicit Navigator(QObject* parent = nullptr);

    QString currentRoute_ = routes::splash;
};
