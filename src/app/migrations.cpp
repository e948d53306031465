#include "app/migrations.h"

#include "core/platform/secure_store.h"

std::vector<MigrationStep> pellmoreMigrations(SecureStore& secureStore) {
    return {
        // v0 → v1: the credentials entry of the old activation scheme is no longer used. A store that
        // cannot delete it (unreachable, or no such entry) leaves nothing to clean up.
        [&secureStore]() -> QCoro::Task<> {
            try {
                co_await secureStore.remove(QStringLiteral("tamber_granted_credentials"));
            } catch (const SecureStoreError&) {
            }
        },
    };
}
