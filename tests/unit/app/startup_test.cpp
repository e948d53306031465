/*
 * Runs the application's start-up against fake stores and a temporary configuration file, and
 * checks its order, its results and how it fails. Configuration is loaded first, then migrations
 * run, then the services are registered and read their stored values, and only a complete run
 * makes AppStartup ready. The registry belongs to the fixture, but ConfigStore and AppStartup are
 * process-wide and are reset around each test. Tests fill the fakes before run() and afterwards
 * look up the services in the registry.
 */
#include "app/app_startup.h"
#include "core/config/config_store.h"
#include "core/services/service_registry.h"
#include "features/auth/states/auth_controller.h"
#include "services/api_service.h"
#include "services/month_source.h"
#include "support/diagnostics_capture.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class StartupTest : public ::testing::Test {
public:  // the failure table reaches into the fixture
    // FailureStopsBeforeAnyLaterStep also calls this by hand for each of its cases, so it has to
    // work more than once on the same fixture.
    void SetUp() override {
        ConfigStore::instance().reset();
        AppStartup::instance().reset();
        // Shared ownership lets the test go on filling and inspecting the same fakes that the
        // registry hands to the services.
        preferences = std::make_shared<FakePreferencesStore>();
        secure = std::make_shared<FakeSecureStore>();
        registry.putPermanent<PreferencesStore>(preferences);
        registry.putPermanent<SecureStore>(secure);
    }
    void TearDown() override {
        ConfigStore::instance().reset();
        AppStartup::instance().reset();
    }

    // The file is closed when the local QFile is destroyed on return, so its text is on disk
    // before run() opens the path. A second call in one test overwrites the first file.
    QString writeConfig(const QByteArray& text) {
        const QString path = dir.filePath(QStringLiteral(".env.prod"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    QTemporaryDir dir;
    ServiceRegistry registry;
    std::shared_ptr<FakePreferencesStore> preferences;
    std::shared_ptr<FakeSecureStore> secure;
};

TEST_F(StartupTest, RunsConfigurationMigrationsServicesThenRoot) {
    preferences->values.insert(QStringLiteral("employee_name"), QStringLiteral("Zoé Martin"));
    secure->entries.insert(QStringLiteral("api_key"), QStringLiteral("k-123"));
    DiagnosticsCapture capture;

    runTask(AppStartup::instance().run(registry, writeConfig("PELLMORE_API_URL=http://example.test/api\n")));

    EXPECT_EQ(capture.lines, (QStringList{
                                 "[Env] Chargé: .env.prod",
                                 "📦 [Migration] pellmore: v0 → v1 (1 migration(s))",
                                 "📦 [Migration] pellmore: exécution v0 → v1",
                                 "📦 [Migration] pellmore: terminé (v1)",
                             }));
    // The migration's delete came before the service read the key.
    EXPECT_EQ(secure->calls, (QStringList{"remove tamber_granted_credentials", "read api_key"}));
    const ApiService& api = registry.find<ApiService>();
    EXPECT_EQ(api.baseUrl(), QStringLiteral("http://example.test/api"));
    EXPECT_TRUE(api.hasApiKey());
    EXPECT_EQ(registry.find<AuthController>().employeeName(), QStringLiteral("Zoé Martin"));
    EXPECT_TRUE(AppStartup::instance().ready());
}

// The window reads the deployment's file over the packaged one, and says so; absent, it is not
// mentioned and the packaged addresses stand (the other tests).
TEST_F(StartupTest, DeploymentFileIsReadOverThePackagedOne) {
    const QString deployment = dir.filePath(QStringLiteral("pellmore.env"));
    QFile file(deployment);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PELLMORE_API_URL=https://backoffice.example.com/api\n");
    // Needed because the QFile stays in scope during run(): text still in its write buffer would
    // not be seen by the reader.
    file.close();
    DiagnosticsCapture capture;

    runTask(AppStartup::instance().run(
        registry,
        writeConfig("PELLMORE_API_URL=http://example.test/api\nVORN_BASE_URL=http://pairing.test\n"),
        deployment));

    // Only the first two lines are compared, since the migration lines follow them. Their order
    // shows the packaged file being read first, which is what lets the later file win.
    EXPECT_EQ(capture.lines.mid(0, 2),
              (QStringList{"[Env] Chargé: .env.prod", "[Env] Chargé: " + deployment}));
    EXPECT_EQ(registry.find<ApiService>().baseUrl(), QStringLiteral("https://backoffice.example.com/api"));
    // The files merge key by key: the address set in both comes from the deployment file, while
    // this one, set only in the packaged file, survives.
    EXPECT_EQ(ConfigStore::instance().get(QStringLiteral("VORN_BASE_URL")),
              QStringLiteral("http://pairing.test"));
}

TEST_F(StartupTest, WithoutKeyOrNameStartUpStillCompletes) {
    // OTHER=1 keeps the file from being empty, which would make start-up fail, yet sets no
    // address, so the service falls back to its localhost default.
    runTask(AppStartup::instance().run(registry, writeConfig("# nothing but a comment and\nOTHER=1\n")));
    EXPECT_FALSE(registry.find<ApiService>().hasApiKey());
    EXPECT_EQ(registry.find<ApiService>().baseUrl(), QStringLiteral("http://localhost:7005/api"));
    EXPECT_EQ(registry.find<AuthController>().employeeName(), QString());
    EXPECT_TRUE(AppStartup::instance().ready());
}

TEST_F(StartupTest, LogoutForgetsTheMonthsFetchedInTheSession) {
    secure->entries.insert(QStringLiteral("api_key"), QStringLiteral("k-123"));
    runTask(AppStartup::instance().run(registry, writeConfig("PELLMORE_API_URL=http://example.test/api\n")));
    MonthSource& months = registry.find<MonthSource>();
    months.rememberTotals(2025, 3, {});
    // Without this check the final expectation would also pass if the totals had never been
    // remembered; an empty list counts as remembered.
    ASSERT_TRUE(months.remembers(MonthSource::totalsName(), 2025, 3));

    runTask(registry.find<AuthController>().logout());
    EXPECT_FALSE(months.remembers(MonthSource::totalsName(), 2025, 3));
}

TEST_F(StartupTest, FailureStopsBeforeAnyLaterStep) {
    struct FailureCase {
        const char* name;
        std::function<QString(StartupTest&)> prepare;
    };
    const FailureCase cases[] = {
        {"missing configuration", [](StartupTest& t) { return t.dir.filePath(QStringLiteral("absent")); }},
        {"empty configuration", [](StartupTest& t) { return t.writeConfig(""); }},
        {"preferences that could not be opened",
         [](StartupTest& t) {
             // Clearing drops both stores, so the secure one is put back to leave the preferences
             // as the only thing missing.
             t.registry.clear();
             t.registry.putPermanent<SecureStore>(t.secure);
             return t.writeConfig("A=1\n");
         }},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case fresh fakes and reset singletons, and must precede prepare(), whose last
        // case undoes part of this registration.
        SetUp();
        const QString path = c.prepare(*this);
        EXPECT_ANY_THROW(runTask(AppStartup::instance().run(registry, path)));
        // A full run calls the secure store first for the migration's delete and then for the key,
        // so an empty list shows that neither step was reached.
        EXPECT_TRUE(secure->calls.isEmpty()) << "no migration ran";
        EXPECT_FALSE(registry.isRegistered<ApiService>());
        EXPECT_FALSE(AppStartup::instance().ready());
    }
}

}  // namespace
