/*
 * Runs an AuthController against fake stores, a real ApiService and the process-wide Navigator,
 * and checks what a logout leaves in each of them. The fixture stores a name and a key, lets the
 * ApiService read the key, then makes the navigator follow the controller, so a completed logout
 * shows as a change of route. One test looks at the stores at the very moment of that change;
 * another makes a store fail and checks how far the sequence got.
 */
#include "features/auth/states/auth_controller.h"

#include "app/navigator.h"
#include "core/config/config_store.h"
#include "services/api_service.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

const QString kName = QStringLiteral("employee_name");
const QString kKey = QStringLiteral("api_key");

class AuthControllerTest : public ::testing::Test {
protected:
    // Also called by hand inside a test, so it must work on members already in use: the inserts
    // overwrite the name and key, and new objects replace the old ones. The ApiService comes
    // before the controller that refers to it.
    void SetUp() override {
        config.loadFromText(QString());
        Navigator::instance().reset();
        Navigator::instance().replaceAll(QStringLiteral("/dashboard"));
        preferences.values.insert(kName, QStringLiteral("Ada Lovelace"));
        secure.entries.insert(kKey, QStringLiteral("k-1"));
        api = std::make_unique<ApiService>(config, preferences, secure);
        runTask(api->init());
        auth = std::make_unique<AuthController>(preferences, *api);
        Navigator::instance().followSessions(*auth);
        runTask(auth->loadEmployeeName());
    }
    void TearDown() override { Navigator::instance().reset(); }

    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
    std::unique_ptr<ApiService> api;
    std::unique_ptr<AuthController> auth;
};

TEST_F(AuthControllerTest, LoadsTheStoredNameOrNothing) {
    EXPECT_EQ(auth->employeeName(), QStringLiteral("Ada Lovelace"));
    FakePreferencesStore empty;
    AuthController fresh(empty, *api);
    runTask(fresh.loadEmployeeName());
    // QString compares null and empty as equal, so either one passes for "no name".
    EXPECT_EQ(fresh.employeeName(), QString());
}

TEST_F(AuthControllerTest, LogoutForgetsEverythingBeforeReturningToActivation) {
    bool forgottenAtNavigation = false;
    // The lambda runs during the emission, so the flag records what was already forgotten when the
    // route changed. It stays false if no navigation happens at all.
    const auto connection = QObject::connect(&Navigator::instance(), &Navigator::currentRouteChanged, [&] {
        forgottenAtNavigation = !preferences.contains(kName) && !secure.entries.contains(kKey) &&
                                !api->hasApiKey() && auth->employeeName().isEmpty();
    });
    // An entry the logout does not own: clearing the whole store would pass the other checks and
    // fail this one.
    preferences.values.insert(QStringLiteral("pellmore_data_schema_version"), 1);

    runTask(auth->logout());
    // The navigator outlives this test, and the lambda refers to its locals.
    QObject::disconnect(connection);

    EXPECT_TRUE(forgottenAtNavigation);
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/pairing"));
    EXPECT_TRUE(preferences.contains(QStringLiteral("pellmore_data_schema_version")))
        << "other preferences stay";

    // A restart finds no key and no name.
    ApiService restarted(config, preferences, secure);
    runTask(restarted.init());
    EXPECT_FALSE(restarted.hasApiKey());
    AuthController session(preferences, restarted);
    runTask(session.loadEmployeeName());
    EXPECT_TRUE(session.employeeName().isEmpty());
}

// A store that fails ends the logout at its step: what came before is done, nothing after.
TEST_F(AuthControllerTest, AFailingStoreStopsTheLogoutAtItsStep) {
    struct Case {
        const char* name;
        bool preferencesFail;
        bool keychainFails;
        bool nameStored;
        bool keyInMemory;
        bool keyStored;
    };
    const std::vector<Case> cases = {
        {"preferences refuse the removal", true, false, true, true, true},
        {"keychain refuses the deletion", false, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp() leaves both switches alone, so they are assigned for each case.
        preferences.failWrites = c.preferencesFail;
        secure.failRemove = c.keychainFails;
        QString failure;
        QObject::connect(auth.get(), &AuthController::logoutFailed, [&](const QString& m) { failure = m; });

        EXPECT_ANY_THROW(runTask(auth->logout()));
        EXPECT_EQ(preferences.contains(kName), c.nameStored);
        EXPECT_EQ(api->hasApiKey(), c.keyInMemory);
        EXPECT_EQ(secure.entries.contains(kKey), c.keyStored);
        // Even where the stored name is gone, the controller still holds its copy: that goes after
        // both stores have agreed.
        EXPECT_EQ(auth->employeeName(), QStringLiteral("Ada Lovelace"));
        EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/dashboard"));

        // The screens' entry point reports the failure instead of throwing.
        auth->requestLogout();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !failure.isEmpty(); }, 1000));
        EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/dashboard"));
    }
}

}  // namespace
