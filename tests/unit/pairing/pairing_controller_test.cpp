/*
 * Drives PairingController through pairing attempts against a local test server, with fakes in
 * place of the secure store and the preferences. An attempt gets a code, polls for a decision,
 * claims the credentials, stores them and then opens the dashboard; the tests watch state names,
 * routes, stored values and captured log lines along the way. Navigator, ServiceRegistry,
 * PairingServices and the shared ConfigStore are process-wide, so what a test changes there has to
 * be put back. Two further tests cover how the code and the time left are shown.
 */
#include "features/auth/states/pairing_controller.h"

#include "app/navigator.h"
#include "core/config/config_store.h"
#include "core/platform/preferences_store.h"
#include "core/services/service_registry.h"
#include "features/auth/presentation/pairing_countdown.h"
#include "features/auth/states/auth_controller.h"
#include "features/auth/states/pairing_services.h"
#include "services/api_service.h"
#include "support/diagnostics_capture.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/pairing_test_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace std::chrono_literals;

// Turns the enum value into its declared name through Qt's meta-object data, so expected sequences
// can be written as text. A value with no declared name gives an empty string.
QString viewName(PairingController::View view) {
    return QString::fromLatin1(
        QMetaEnum::fromType<PairingController::View>().valueToKey(static_cast<int>(view)));
}

// Gives each test the pairing route, its own server and stores, and freshly built services.
// Members are destroyed in reverse order, so auth and api go before the stores, config and server
// declared above them.
class PairingControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the config at this test's server before ApiService is built from it and
        // initialised.
        config.loadFromText(QStringLiteral("VORN_BASE_URL=") + server.baseUrl());
        ServiceRegistry::instance().clear();
        Navigator::instance().reset();
        // A known starting route lets the tests tell staying on the pairing screen from opening
        // the dashboard.
        Navigator::instance().replaceAll(QStringLiteral("/pairing"));
        api = std::make_shared<ApiService>(config, preferences, secure);
        runTask(api->init());
        auth = std::make_shared<AuthController>(preferences, *api);
        Navigator::instance().followSessions(*auth);
    }
    void TearDown() override {
        // Both singletons outlive the fixture; clearing them keeps the routes and services of one
        // test out of the next.
        ServiceRegistry::instance().clear();
        Navigator::instance().reset();
    }

    std::unique_ptr<PairingController> makeController() {
        // The 20 ms polling interval lets an attempt end quickly. No clock is given here, unlike
        // in the countdown test.
        return std::make_unique<PairingController>(PairingController::Dependencies{config, *auth, {20ms}});
    }

    // Runs one attempt to its end (success, failure or storing failure).
    void runAttempt(PairingController& controller) { runTask(controller.startPairing()); }

    PairingTestServer server;
    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
    std::shared_ptr<ApiService> api;
    std::shared_ptr<AuthController> auth;
};

TEST_F(PairingControllerTest, ApprovalStoresTheCredentialsThenOpensTheDashboard) {
    server.decide("APPROVED");
    auto controller = makeController();
    QStringList seen;
    QObject::connect(controller.get(), &PairingController::stateChanged,
                     [&] { seen << controller->stateName() + u'/' + viewName(controller->view()); });
    // When the dashboard opens, everything it relies on is already in place.
    bool readyAtNavigation = false;
    // The controller is the context object, so the connection ends with it. Without that, the
    // process-wide Navigator would go on calling a lambda that refers to this test's finished
    // locals.
    QObject::connect(&Navigator::instance(), &Navigator::currentRouteChanged, controller.get(), [&] {
        readyAtNavigation =
            secure.entries.value(QStringLiteral("api_key")) == QStringLiteral("key-1") &&
            preferences.getString(QStringLiteral("employee_name")) == QStringLiteral("Ada Lovelace") &&
            auth->employeeName() == QStringLiteral("Ada Lovelace");
    });
    DiagnosticsCapture console;

    runAttempt(*controller);

    // State and view are recorded together because starting and claiming share the Progress view,
    // so neither value alone would pin the whole sequence.
    EXPECT_EQ(seen, (QStringList{"starting/Progress", "waitingApproval/Waiting", "claiming/Progress",
                                 "completed/Success"}));
    EXPECT_EQ(controller->pairingCode(), QStringLiteral("ABC123"));
    EXPECT_EQ(controller->formattedCode(), QStringLiteral("ABC 123"));
    EXPECT_TRUE(controller->expiresAt().isValid());
    EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/dashboard"));
    EXPECT_TRUE(readyAtNavigation);
    EXPECT_EQ(api->apiKey(), QStringLiteral("key-1"));
    EXPECT_TRUE(controller->errorMessage().isEmpty());
    EXPECT_TRUE(console.lines.isEmpty()) << console.lines.join(u'\n').toStdString();
    // The key lives in the secure store only.
    for (const QVariant& value : preferences.values) {
        EXPECT_NE(value.toString(), QStringLiteral("key-1"));
    }
}

TEST_F(PairingControllerTest, FailuresEndInTheServiceStateWithAMessageAndALine) {
    struct Case {
        const char* name;
        // Receives the case's server and the config, so a case can change the answers or, as the
        // unreachable one does, replace the base URL.
        std::function<void(PairingTestServer&, ConfigStore&)> script;
        QString state;
        QString message;
        // Start of the one logged line. A rejected, expired or refused session is logged as
        // "Error", while an incomplete claim answer or a failed connection is logged as
        // "Unexpected error".
        QString line;
    };
    const std::vector<Case> cases = {
        {"rejected", [](PairingTestServer& s, ConfigStore&) { s.decide("REJECTED"); }, "rejected",
         "Session rejected by admin", "[Pairing] Error: Session rejected by admin"},
        {"expired", [](PairingTestServer& s, ConfigStore&) { s.decide("EXPIRED"); }, "expired",
         "Session expired", "[Pairing] Error: Session expired"},
        {"start refused",
         [](PairingTestServer& s, ConfigStore&) {
             s.setStartAnswer(PairingTestServer::Answer{503, "maintenance"});
         },
         "error", "Failed to start pairing session: 503 maintenance",
         "[Pairing] Error: Failed to start pairing session: 503 maintenance"},
        {"claim without company_id",
         [](PairingTestServer& s, ConfigStore&) {
             s.decide("APPROVED");
             s.setClaimAnswer(PairingTestServer::Answer{
                 200, R"({"employee_id":"e","employee_name":"Ada","api_key":"k","app_slug":"p"})"});
         },
         "error", "company_id: missing", "[Pairing] Unexpected error: company_id: missing"},
        {"server unreachable",
         [](PairingTestServer&, ConfigStore& c) {
             c.loadFromText(QStringLiteral("VORN_BASE_URL=http://127.0.0.1:1"));
         },
         "error", "Connection refused", "[Pairing] Unexpected error: Connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case keeps a scripted answer or decision from reaching the next
        // one.
        PairingTestServer fresh;
        // Has to come before the script, which may overwrite this URL.
        config.loadFromText(QStringLiteral("VORN_BASE_URL=") + fresh.baseUrl());
        c.script(fresh, config);
        auto controller = makeController();
        DiagnosticsCapture console;
        runAttempt(*controller);
        EXPECT_EQ(controller->stateName(), c.state);
        EXPECT_EQ(controller->view(), PairingController::View::Failure);
        EXPECT_TRUE(controller->errorMessage().startsWith(c.message))
            << controller->errorMessage().toStdString();
        // One line is expected per failure, and the ASSERT also protects the indexing below.
        ASSERT_EQ(console.lines.size(), 1);
        EXPECT_TRUE(console.lines[0].startsWith(c.line)) << console.lines[0].toStdString();
        EXPECT_FALSE(controller->storingFailed());
        EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/pairing"));
        EXPECT_FALSE(secure.entries.contains(QStringLiteral("api_key")));
    }
}

// The device is activated but this computer cannot keep the credentials: the success stays on
// screen with the reason, and the dashboard does not open.
TEST_F(PairingControllerTest, AStoreThatRefusesTheCredentialsKeepsTheSuccessAndSaysWhy) {
    struct Case {
        const char* name;
        bool keychainRefuses;
        bool preferencesRefuse;
        QString message;
    };
    const std::vector<Case> cases = {
        {"keychain refuses", true, false, "fake keychain: write refused"},
        {"preferences refuse", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.decide("APPROVED");
        secure.failWrite = c.keychainRefuses;
        preferences.failWrites = c.preferencesRefuse;
        // The cases share auth, and the successful retry that ends a case sets the name, so it is
        // emptied here to give the later check on it meaning.
        auth->setEmployeeName(QString());
        auto controller = makeController();
        DiagnosticsCapture console;
        runAttempt(*controller);
        EXPECT_EQ(controller->stateName(), QStringLiteral("completed"));
        EXPECT_EQ(controller->view(), PairingController::View::Success);
        EXPECT_TRUE(controller->storingFailed());
        EXPECT_FALSE(controller->errorMessage().isEmpty());
        EXPECT_TRUE(controller->errorMessage().startsWith(c.message))
            << controller->errorMessage().toStdString();
        ASSERT_EQ(console.lines.size(), 1);
        EXPECT_EQ(console.lines[0],
                  QStringLiteral("[Pairing] Unexpected error: ") + controller->errorMessage());
        EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/pairing"));
        // A failure to store must not leave the employee's name set in the session.
        EXPECT_TRUE(auth->employeeName().isEmpty());
        for (const QString& line : console.lines) {
            EXPECT_FALSE(line.contains(QStringLiteral("key-"))) << line.toStdString();
        }

        // A new attempt clears the failure and, with the store working again, opens the dashboard.
        secure.failWrite = false;
        preferences.failWrites = false;
        // The same controller is used again, so this also shows that what the failed attempt left
        // behind does not block a new one.
        runAttempt(*controller);
        EXPECT_FALSE(controller->storingFailed());
        EXPECT_TRUE(controller->errorMessage().isEmpty());
        EXPECT_EQ(Navigator::instance().currentRoute(), QStringLiteral("/dashboard"));
        // The retry ended on the dashboard; going back lets the next case's route check start from
        // the pairing screen.
        Navigator::instance().replaceAll(QStringLiteral("/pairing"));
    }
}

TEST_F(PairingControllerTest, RetryAfterRejectionStartsANewAttemptWithANewCode) {
    // One code per attempt: the first gets ABC123 and the retry gets XYZ789.
    server.setCodes({"ABC123", "XYZ789"});
    server.decide("REJECTED");
    auto controller = makeController();
    runAttempt(*controller);
    ASSERT_EQ(controller->stateName(), QStringLiteral("rejected"));
    EXPECT_EQ(controller->pairingCode(), QStringLiteral("ABC123"));

    // Pending answers hold the retry in waitingApproval, a state that can be checked without
    // racing the end of the attempt.
    server.setDefaultStatus({200, PairingTestServer::statusBody("PENDING")});
    QStringList seen;
    QObject::connect(controller.get(), &PairingController::stateChanged,
                     [&] { seen << controller->stateName(); });
    controller->requestStartPairing();
    // Checked before the test waits on the event loop, so the old message has to be cleared by the
    // call itself.
    EXPECT_TRUE(controller->errorMessage().isEmpty());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller->stateName() == QStringLiteral("waitingApproval"); }, 5000));
    EXPECT_EQ(seen, (QStringList{"starting", "waitingApproval"}));
    EXPECT_EQ(controller->pairingCode(), QStringLiteral("XYZ789"));
    // The retry is still waiting for a decision, so it is ended here, before the fixture's server
    // and stores go.
    controller->dispose();
}

// A screen's controller is made for it and goes with it: its pairing stops polling at once.
TEST_F(PairingControllerTest, AScreensControllerCancelsItsPairingWhenTheScreenGoes) {
    auto& registry = ServiceRegistry::instance();
    // newController receives just the screen, so what the pairing needs is set up in shared places
    // first: auth in the registry and the server's URL in the shared ConfigStore.
    registry.putPermanent<AuthController>(auth);
    ConfigStore::instance().loadFromText(QStringLiteral("VORN_BASE_URL=") + server.baseUrl());
    PairingServices::instance().setOptions({20ms});
    auto screen = std::make_unique<QObject>();
    // A QPointer turns null when its object is destroyed, which lets the test ask about the
    // controller after the screen is gone.
    QPointer<PairingController> controller = PairingServices::instance().newController(screen.get());
    ASSERT_EQ(controller->parent(), screen.get()) << "owned by its screen";
    controller->requestStartPairing();
    // Two polls show that polling repeats, so the later silence cannot be mistaken for polling
    // that had not begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("/status") >= 2; }, 5000));

    screen.reset();
    EXPECT_TRUE(controller.isNull()) << "gone with its screen";
    // Gives a request already on its way time to reach the server before the count is taken. The
    // second 100 ms spans five 20 ms intervals, so polling that was still alive would raise the
    // count.
    QTest::qWait(100);
    const int polls = server.count("/status");
    QTest::qWait(100);
    EXPECT_EQ(server.count("/status"), polls);
    // These singletons outlive the test, so the short interval and the server's URL are taken out
    // again.
    PairingServices::instance().setOptions({});
    ConfigStore::instance().reset();
}

TEST(PairingFormatTest, CodesOfSixCharactersAreGroupedByThree) {
    // Just the six-character code is split; codes of five, eight and zero characters come back
    // unchanged.
    const std::vector<std::pair<QString, QString>> cases = {
        {"ABC123", "ABC 123"}, {"AB123", "AB123"}, {"ABCD1234", "ABCD1234"}, {"", ""}};
    for (const auto& [code, shown] : cases) {
        EXPECT_EQ(PairingController::formatCode(code), shown) << code.toStdString();
    }
}

// The countdown reads the controller's clock, so each case sets the time left to the millisecond.
TEST_F(PairingControllerTest, CountdownShowsTheTimeLeftAndTurnsUrgentUnderThirtySeconds) {
    const QDateTime expiry(QDate(2030, 5, 1), QTime(10, 0), Qt::UTC);
    server.setExpiresAt("2030-05-01T10:00:00Z");
    QDateTime now = expiry.addSecs(-300);
    // The clock returns the captured now, so assigning to now moves the controller's time. The
    // one-hour interval keeps repeated polls out of the way while the cases run.
    PairingController controller(
        PairingController::Dependencies{config, *auth, {1h, [&now] { return now; }}});
    controller.requestStartPairing();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller.stateName() == QStringLiteral("waitingApproval"); }, 5000));
    ASSERT_EQ(controller.expiresAt(), expiry);

    struct Case {
        qint64 msLeft;
        int seconds;
        QString text;
        bool urgent;
    };
    // Whole seconds are cut, not rounded: 245'500 ms gives 245 s, which is 4 minutes and 5
    // seconds, shown as 4:05. Time past the expiry counts as 0, and 30'000 ms is not yet urgent
    // while 29'999 ms is.
    const std::vector<Case> cases = {
        {29'999, 29, "0:29", true},    {30'000, 30, "0:30", false}, {65'000, 65, "1:05", false},
        {245'500, 245, "4:05", false}, {-5'000, 0, "0:00", true},   {600'000, 600, "10:00", false},
    };
    // One countdown throughout, so that a case which failed to recompute would show the previous case's
    // figures; attaching it to the controller recomputes at once.
    PairingCountdown countdown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msLeft);
        // Subtracting the time left from the expiry sets the clock: 65'000 ms puts it at 09:58:55,
        // and -5'000 ms puts it five seconds past the expiry.
        now = expiry.addMSecs(-c.msLeft);
        countdown.setController(nullptr);
        countdown.setController(&controller);
        EXPECT_EQ(countdown.remainingSeconds(), c.seconds);
        EXPECT_EQ(countdown.text(), c.text);
        EXPECT_EQ(countdown.urgent(), c.urgent);
    }
    controller.dispose();
}

}  // namespace
