/*
 * Checks where the splash screen goes, and when, depending on the stored API key. The fixture
 * resets the process-wide config, registry and navigator, and registerApi() puts an initialised
 * ApiService over fake stores into the registry. A test then shortens the pause, runs checkAuth()
 * to its end and reads the navigator's current route.
 */
#include "app/navigator.h"
#include "app/splash_controller.h"
#include "core/config/config_store.h"
#include "core/services/service_registry.h"
#include "services/api_service.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QTimer>

namespace {

struct SplashCase {
    const char* name;
    std::optional<QString> storedKey;
    const char* expectedRoute;
};

class SplashTest : public ::testing::TestWithParam<SplashCase> {
protected:
    void SetUp() override {
        ConfigStore::instance().loadFromText(QString());
        ServiceRegistry::instance().clear();
        Navigator::instance().reset();
    }
    void TearDown() override {
        // The registry outlives the fixture, but the fakes the service was built on do not, so the
        // service is dropped here first.
        ServiceRegistry::instance().clear();
        ConfigStore::instance().reset();
        Navigator::instance().reset();
    }

    ApiService& registerApi(const std::optional<QString>& key) {
        // No key leaves the store without an entry, while an empty key inserts one holding an
        // empty string; both must lead to pairing.
        if (key) {
            secure.entries.insert(QStringLiteral("api_key"), *key);
        }
        auto api = std::make_shared<ApiService>(ConfigStore::instance(), preferences, secure);
        runTask(api->init());
        ServiceRegistry::instance().putPermanent<ApiService>(api);
        return *api;
    }

    FakePreferencesStore preferences;
    FakeSecureStore secure;
};

TEST_P(SplashTest, RoutesByTheStoredKey) {
    registerApi(GetParam().storedKey);
    SplashController splash;
    splash.setDelayMs(1);
    runTask(splash.checkAuth());
    EXPECT_EQ(Navigator::instance().currentRoute(), QString::fromLatin1(GetParam().expectedRoute));
}

const SplashCase kCases[] = {
    {"no_key", std::nullopt, "/pairing"},
    {"empty_key", QString(), "/pairing"},
    {"key", QStringLiteral("k-1"), "/dashboard"},
};

INSTANTIATE_TEST_SUITE_P(Splash, SplashTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashTest, KeyStoredDuringThePauseDoesNotChangeTheOutcome) {
    ApiService& api = registerApi(std::nullopt);
    SplashController splash;
    splash.setDelayMs(40);
    // Fires inside runTask()'s event loop, at 5 ms of a 40 ms pause: the key is there before the
    // splash leaves, yet the route is still pairing.
    QTimer::singleShot(5, [&api] { api.setApiKey(QStringLiteral("late")); });
    runTask(splash.checkAuth());
    EXPECT_TRUE(api.hasApiKey());
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/pairing"));
}

TEST_F(SplashTest, WaitsBeforeLeaving) {
    registerApi(QStringLiteral("k"));
    SplashController splash;
    splash.setDelayMs(30);
    auto task = splash.checkAuth();
    // The event loop has not turned since checkAuth() was called, so leaving now would mean the
    // pause was skipped.
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/"))
        << "the splash left before its pause";
    runTask(std::move(task));
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/dashboard"));
}

}  // namespace
