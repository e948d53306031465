#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

class PairingController;
class QJSEngine;
class QQmlEngine;

// How the activation screen reaches its controller: the route's instance in the service registry,
// created at the first lookup while "/pairing" is shown. A QML singleton of the controller itself
// would outlive the route.
class PairingControllerLookup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PairingControllerLookup* create(QQmlEngine*, QJSEngine*);

    // Null, with a warning, when the route has not registered one.
    Q_INVOKABLE PairingController* find() const;

private:
    explicit PairingControllerLookup(QObject* parent = nullptr);
};
