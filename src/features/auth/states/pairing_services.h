#pragma once

#include "shared/auth/pairing_service.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

class PairingController;
class QJSEngine;
class QQmlEngine;

// How an activation screen gets its controller: made for the screen and owned by it, so that the
// pairing runs exactly as long as the screen shows, with the settings that name the pairing server and
// the session that an approval starts.
class PairingServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static PairingServices& instance();
    static PairingServices* create(QQmlEngine*, QJSEngine*);

    // The pairing's timing; tests poll faster.
    void setOptions(PairingService::Options options) { options_ = std::move(options); }

    // A controller owned by `screen`; its destruction cancels its pairing.
    Q_INVOKABLE PairingController* newController(QObject* screen) const;

private:
    explicit PairingServices(QObject* parent = nullptr);

    PairingService::Options options_;
};
