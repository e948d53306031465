/*
 * Brings local data up to date by awaiting, in order, the steps from the stored version up to the
 * list's length. A version is the number of steps done, so new steps belong at the end and
 * existing ones must keep their positions.
 */
#include "shared/utils/data_migration_service.h"

#include "core/platform/preferences_store.h"
#include "core/utils/diagnostics.h"

namespace {
const QString kTag = QStringLiteral("📦 [Migration] ");
}

QString DataMigrationService::versionKey(const QString& appId) {
    return appId + QStringLiteral("_data_schema_version");
}

// `preferences` is used after each await, so it must outlive the task.
QCoro::Task<> DataMigrationService::run(QString appId, std::vector<MigrationStep> steps,
                                        PreferencesStore& preferences) {
    if (steps.empty()) {
        co_return;
    }
    const QString key = versionKey(appId);
    const qint64 stored = preferences.getInt(key).value_or(0);
    const qint64 target = static_cast<qint64>(steps.size());
    if (stored >= target) {
        co_return;
    }
    diagnostics::write(kTag + QStringLiteral("%1: v%2 → v%3 (%4 migration(s))")
                                  .arg(appId)
                                  .arg(stored)
                                  .arg(target)
                                  .arg(target - stored));
    // A negative stored version starts at step 0, keeping the index in range.
    for (qint64 i = std::max<qint64>(stored, 0); i < target; ++i) {
        diagnostics::write(kTag + QStringLiteral("%1: exécution v%2 → v%3").arg(appId).arg(i).arg(i + 1));
        co_await steps[static_cast<size_t>(i)]();
        preferences.setInt(key, i + 1);
    }
    diagnostics::write(kTag + QStringLiteral("%1: terminé (v%2)").arg(appId).arg(target));
}
