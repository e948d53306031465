#include "app/route_bindings.h"

#include "app/navigator.h"
#include "core/config/config_store.h"
#include "core/platform/preferences_store.h"
#include "core/services/service_registry.h"
#include "features/auth/controllers/auth_controller.h"
#include "features/auth/controllers/pairing_controller.h"
#include "services/api_service.h"

void registerRouteBindings(Navigator& navigator, ServiceRegistry& registry,
                           PairingService::Options pairingOptions) {
    const QString pairing = QStringLiteral("/pairing");
    navigator.setBinding(pairing, [pairing, &navigator, &registry, pairingOptions] {
        registry.putLazy<PairingController>(
            pairing,
            [&navigator, &registry, pairingOptions] {
                // Deleted later: the screen may still read it while the route fades out.
                return std::shared_ptr<PairingController>(
                    new PairingController({ConfigStore::instance(), registry.find<ApiService>(),
                                           registry.find<PreferencesStore>(), registry.find<AuthController>(),
                                           navigator, pairingOptions}),
                    [](PairingController* controller) { controller->deleteLater(); });
            },
            {}, [](PairingController& controller) { controller.dispose(); });
    });
}
