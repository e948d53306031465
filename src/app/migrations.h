#pragma once

#include "shared/utils/data_migration_service.h"

class SecureStore;

// This application's migration steps, in order (step i takes the data from version i to i + 1).
std::vector<MigrationStep> pellmoreMigrations(SecureStore& secureStore);
