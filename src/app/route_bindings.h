#pragma once

#include "shared/auth/pairing_service.h"

class Navigator;
class ServiceRegistry;

// What entering a route registers in the service registry. "/pairing" registers a lazy factory for
// PairingController, whose close hook cancels its pairing when the route is left. Call once, after
// the platform services are registered and before the first route change; ApiService,
// PreferencesStore and AuthController are looked up when the controller is created.
void registerRouteBindings(Navigator& navigator, ServiceRegistry& registry,
                           PairingService::Options pairingOptions = {});
