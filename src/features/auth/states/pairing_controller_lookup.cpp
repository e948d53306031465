/*
 * Fetches the pairing controller from the service registry for QML, turning a missing registration
 * into null so that no exception reaches the QML caller.
 */
#include "features/auth/states/pairing_controller_lookup.h"

#include "core/services/service_registry.h"
#include "features/auth/states/pairing_controller.h"

#include <QJSEngine>
#include <QtDebug>

PairingControllerLookup::PairingControllerLookup(QObject* parent) : QObject(parent) {}

PairingControllerLookup* PairingControllerLookup::create(QQmlEngine*, QJSEngine*) {
    // Has no parent: the QML engine owns the singleton its factory returns.
    return new PairingControllerLookup();
}

PairingController* PairingControllerLookup::find() const {
    try {
        PairingController* controller = &ServiceRegistry::instance().find<PairingController>();
        // The registry owns it and disposes it with the route.
        QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
        return controller;
    } catch (const ServiceNotRegistered& error) {
        // The "%s" keeps percent signs in the error text from being read as placeholders.
        qWarning("%s", error.what());
        return nullptr;
    }
}
