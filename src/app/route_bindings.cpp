/*
 * Gives the navigator a callback for the pairing route; the callback puts a lazy factory in the
 * registry, and that factory builds the controller from the registered AuthController and the
 * given options.
 */
#include "app/route_bindings.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "core/config/config_store.h"
#include "core/platform/preferences_store.h"
#include "core/services/service_registry.h"
#include "features/auth/states/auth_controller.h"
#include "features/auth/states/pairing_controller.h"
#include "services/api_service.h"

void registerRouteBindings(Navigator& navigator, ServiceRegistry& registry,
                           PairingService::Options pairingOptions) {
    // The lambdas run after this function has returned: the options are therefore copied into
    // both, while the registry is held by reference and must outlive the binding.
    navigator.setBinding(routes::pairing, [&registry, pairingOptions] {
        registry.putLazy<PairingController>(
            routes::pairing,
            [&registry, pairingOptions] {
                // Deleted later: the screen may still read it while the route fades out.
                return std::shared_ptr<PairingController>(
                    new PairingController(
                        {ConfigStore::instance(), registry.find<AuthController>(), pairingOptions}),
                    [](PairingController* controller) { controller->deleteLater(); });
            },
            {}, [](PairingController& controller) { controller.dispose(); });
    });
}
