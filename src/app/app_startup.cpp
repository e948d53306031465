#include "app/app_startup.h"

#include "app/migrations.h"
#include "app/navigator.h"
#include "core/config/config_store.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "core/services/service_registry.h"
#include "core/utils/diagnostics.h"
#include "features/auth/states/auth_controller.h"
#include "services/api_service.h"
#include "services/month_source.h"
#include "shared/utils/data_migration_service.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int kSlowStartMs = 1500;
}

AppStartup::AppStartup(QObject* parent) : QObject(parent) {}

AppStartup& AppStartup::instance() {
    static AppStartup* startup = new AppStartup();
    return *startup;
}

AppStartup* AppStartup::create(QQmlEngine*, QJSEngine*) {
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QCoro::Task<> initializeServices(ServiceRegistry& registry) {
    auto api = std::make_shared<ApiService>(ConfigStore::instance(), registry.find<PreferencesStore>(),
                                            registry.find<SecureStore>());
    co_await api->init();
    registry.putPermanent<ApiService>(api);
    auto months = std::make_shared<MonthSource>(*api);
    registry.putPermanent<MonthSource>(months);

    PreferencesStore& preferences = registry.find<PreferencesStore>();
    // The months kept on this computer are the account's: opened for its session, whether it started
    // in an earlier run or just now.
    const auto openKeptMonths = [months = months.get(), &preferences] {
        months->openKeptMonths(preferences);
    };
    if (api->hasApiKey()) {
        openKeptMonths();
    }

    auto auth = std::make_shared<AuthController>(preferences, *api);
    QObject::connect(auth.get(), &AuthController::sessionStarted, months.get(), openKeptMonths);
    // Another session may see other figures: the months fetched for this one go with it, before the
    // activation opens, and nothing of the account stays on this computer after its logout.
    QObject::connect(auth.get(), &AuthController::sessionEnded, months.get(),
                     [months = months.get()] { months->endSession(true); });
    Navigator::instance().followSessions(*auth);
    registry.putPermanent<AuthController>(auth, [](AuthController& controller) {
        controller.loadEmployeeName();  // not awaited: the name arrives while the first frames draw
    });
}

QCoro::Task<> AppStartup::run(ServiceRegistry& registry, QString configPath, QString deploymentConfigPath) {
    QTimer slowTimer;
    slowTimer.setSingleShot(true);
    connect(&slowTimer, &QTimer::timeout, this, [this] { setSlow(true); });
    slowTimer.start(kSlowStartMs);

    ConfigStore::instance().load(configPath);
    diagnostics::write(QStringLiteral("[Env] Chargé: .env.prod"));
    if (ConfigStore::instance().loadOverride(deploymentConfigPath)) {
        diagnostics::write(QStringLiteral("[Env] Chargé: ") + deploymentConfigPath);
    }

    co_await DataMigrationService::run(QStringLiteral("pellmore"),
                                       pellmoreMigrations(registry.find<SecureStore>()),
                                       registry.find<PreferencesStore>());
    co_await initializeServices(registry);

    slowTimer.stop();
    setSlow(false);
    ready_ = true;
    emit readyChanged();
}

void AppStartup::requestRun(ServiceRegistry& registry) {
    // The registry is a parameter, not a capture: a temporary lambda's captures die at its first
    // suspension, its coroutine's parameters live as long as the coroutine.
    [](AppStartup* self, ServiceRegistry& registry) -> QCoro::Task<> {
        try {
            co_await self->run(registry);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Pellmore cannot start: %s\n", error.what());
            std::fflush(stderr);
            // Queued: a step that fails before its first suspension gets here before the event loop
            // runs, when a direct exit() would be ignored and the process would live on.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
    }(this, registry);
}

void AppStartup::reset() {
    ready_ = false;
    slow_ = false;
    emit readyChanged();
    emit slowChanged();
}

void AppStartup::setSlow(bool slow) {
    if (slow_ != slow) {
        slow_ = slow;
        emit slowChanged();
    }
}
