/*
 * Makes pairing controllers for QML from one process-wide factory, so that options set from C++
 * reach the controllers that screens ask for later.
 */
#include "features/auth/states/pairing_services.h"

#include "core/config/config_store.h"
#include "core/services/service_registry.h"
#include "features/auth/states/auth_controller.h"
#include "features/auth/states/pairing_controller.h"

#include <QJSEngine>

PairingServices::PairingServices(QObject* parent) : QObject(parent) {}

PairingServices& PairingServices::instance() {
    static PairingServices* services = new PairingServices();
    return *services;
}

PairingServices* PairingServices::create(QQmlEngine*, QJSEngine*) {
    // Without this the engine would delete the object at its own end, while instance() goes on
    // returning it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

PairingController* PairingServices::newController(QObject* screen) const {
    return new PairingController(
        {ConfigStore::instance(), ServiceRegistry::instance().find<AuthController>(), options_}, screen);
}
