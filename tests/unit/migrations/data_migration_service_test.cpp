/*
 * Runs the migration service against fake stores and compares the log lines, the store calls and
 * the version left behind. The stored version counts the steps already completed, so it also tells
 * the service where to start in the list. The table covers the application's own step list; the
 * later tests pass an empty list and steps that record their names.
 */
#include "shared/utils/data_migration_service.h"
#include "app/migrations.h"
#include "support/diagnostics_capture.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace {

// The key is the name given to run followed by a fixed suffix; the "app" runs below use
// app_data_schema_version in the same way.
const QString kVersionKey = QStringLiteral("pellmore_data_schema_version");

struct MigrationCase {
    const char* name;
    std::optional<qint64> storedVersion;
    bool failRemove;
    QStringList expectedLines;
    QStringList expectedStoreCalls;
    std::optional<qint64> expectedVersion;
};

class PellmoreMigrationsTest : public ::testing::TestWithParam<MigrationCase> {};

TEST_P(PellmoreMigrationsTest, RunsPendingStepsOnce) {
    const MigrationCase& c = GetParam();
    FakePreferencesStore preferences;
    if (c.storedVersion) {
        // Without a stored version the key stays absent, which the service treats as v0.
        preferences.values.insert(kVersionKey, *c.storedVersion);
    }
    FakeSecureStore secure;
    secure.failRemove = c.failRemove;
    DiagnosticsCapture capture;

    runTask(DataMigrationService::run(QStringLiteral("pellmore"), pellmoreMigrations(secure), preferences));

    EXPECT_EQ(capture.lines, c.expectedLines);
    EXPECT_EQ(secure.calls, c.expectedStoreCalls);
    EXPECT_EQ(preferences.getInt(kVersionKey), c.expectedVersion);
}

const QStringList kFirstStartLines{
    QStringLiteral("📦 [Migration] pellmore: v0 → v1 (1 migration(s))"),
    QStringLiteral("📦 [Migration] pellmore: exécution v0 → v1"),
    QStringLiteral("📦 [Migration] pellmore: terminé (v1)"),
};

// A failed removal still ends at version 1 with the same log as a success, so that step does not
// run again on the next start. A stored 7 is above the single known step: nothing runs and the
// version is not lowered.
const MigrationCase kCases[] = {
    {"first_start", std::nullopt, false, kFirstStartLines, {"remove tamber_granted_credentials"}, 1},
    {"second_start", 1, false, {}, {}, 1},
    {"store_fails_on_delete", std::nullopt, true, kFirstStartLines, {"remove tamber_granted_credentials"}, 1},
    {"newer_data_left_alone", 7, false, {}, {}, 7},
};

INSTANTIATE_TEST_SUITE_P(Migrations, PellmoreMigrationsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no steps, not even a version 0 is written.
TEST(DataMigrationServiceTest, EmptyListTouchesNothing) {
    FakePreferencesStore preferences;
    preferences.failWrites = true;
    DiagnosticsCapture capture;
    runTask(DataMigrationService::run(QStringLiteral("app"), {}, preferences));
    EXPECT_TRUE(capture.lines.isEmpty());
    EXPECT_TRUE(preferences.values.isEmpty());
}

TEST(DataMigrationServiceTest, FailingStepKeepsEarlierVersionsAndStopsThere) {
    FakePreferencesStore preferences;
    QStringList ran;
    auto step = [&ran](QString name, bool fail) -> MigrationStep {
        // The name and the flag are captured by value because the step runs after the factory has
        // returned. A coroutine lambda reads its captures from the closure object, so the step
        // must outlive its task.
        return [&ran, name, fail]() -> QCoro::Task<> {
            ran << name;
            if (fail) {
                throw std::runtime_error("step failed");
            }
            co_return;
        };
    };
    DiagnosticsCapture capture;
    EXPECT_THROW(
        runTask(DataMigrationService::run(
            QStringLiteral("app"), {step("a", false), step("b", true), step("c", false)}, preferences)),
        std::runtime_error);
    EXPECT_EQ(ran, (QStringList{"a", "b"}));
    // The version is saved after each step: "a" brought it to 1, and "b" threw before it could
    // become 2.
    EXPECT_EQ(preferences.getInt(QStringLiteral("app_data_schema_version")), 1);
    EXPECT_FALSE(capture.lines.last().contains(QStringLiteral("terminé")));

    // The next start resumes at the failed step.
    ran.clear();
    // Steps are known by position only, so the list must keep its order and its completed entries:
    // version 1 skips "a" and starts at "b".
    runTask(DataMigrationService::run(QStringLiteral("app"),
                                      {step("a", false), step("b", false), step("c", false)}, preferences));
    EXPECT_EQ(ran, (QStringList{"b", "c"}));
    // The capture still holds the failed run's lines, so only the last four are compared.
    EXPECT_EQ(
        capture.lines.mid(capture.lines.size() - 4),
        (QStringList{"📦 [Migration] app: v1 → v3 (2 migration(s))", "📦 [Migration] app: exécution v1 → v2",
                     "📦 [Migration] app: exécution v2 → v3", "📦 [Migration] app: terminé (v3)"}));
}

}  // namespace
