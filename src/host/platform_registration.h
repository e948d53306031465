#pragma once

class QQmlEngine;
class ServiceRegistry;

// Provides the platform's services to the application library, in a fixed order. A service that
// cannot be provided is reported on stderr and the others are still registered.
void registerPlatformServices(ServiceRegistry& registry);

// The save dialog needs the engine of the window it opens over.
void registerSaveFileDialog(ServiceRegistry& registry, QQmlEngine& engine);
