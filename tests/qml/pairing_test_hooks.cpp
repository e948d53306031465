/*
 * Lets QML tests script a pairing from both ends: what the server answers, and what the
 * application's stores accept and end up holding. preparePairing() has to come first, since the
 * setters for codes, expiry, delays and decisions use the server it creates. The stores are looked
 * up in the ServiceRegistry at each call, so they must be registered before.
 */
#include "pairing_test_hooks.h"

#include "app/navigator.h"
#include "core/config/config_store.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"
#include "core/services/service_registry.h"
#include "features/auth/states/auth_controller.h"
#include "features/auth/states/pairing_services.h"
#include "services/api_service.h"
#include "support/fake_secure_store.h"
#include "support/pairing_test_server.h"

#include <QDateTime>

namespace {

FakeSecureStore& fakeSecureStore() {
    // A cast to a reference throws std::bad_cast if the registered store is not the fake one.
    return dynamic_cast<FakeSecureStore&>(ServiceRegistry::instance().find<SecureStore>());
}

}  // namespace

PairingTestHooks::PairingTestHooks() = default;
// Defined here, where PairingTestServer is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
PairingTestHooks::~PairingTestHooks() = default;

void PairingTestHooks::preparePairing() {
    auto& registry = ServiceRegistry::instance();
    server_ = std::make_unique<PairingTestServer>();
    ConfigStore::instance().loadFromText(QStringLiteral("VORN_BASE_URL=") + server_->baseUrl());
    // Registered at most once, so a repeated call does not make the Navigator follow a second
    // controller.
    if (!registry.isRegistered<AuthController>()) {
        auto auth =
            std::make_shared<AuthController>(registry.find<PreferencesStore>(), registry.find<ApiService>());
        Navigator::instance().followSessions(*auth);
        registry.putPermanent<AuthController>(auth);
    }
    fakeSecureStore().failWrite = false;
    PairingServices::instance().setOptions({std::chrono::milliseconds(20)});
}

void PairingTestHooks::setPairingCodes(const QStringList& codes) {
    std::vector<std::string> list;
    for (const QString& code : codes) {
        list.push_back(code.toStdString());
    }
    server_->setCodes(std::move(list));
}

void PairingTestHooks::setPairingExpiresIn(int ms) {
    // Counted from this call, not from the start of the pairing; a negative value gives a code
    // that has already expired.
    server_->setExpiresAt(
        QDateTime::currentDateTimeUtc().addMSecs(ms).toString(Qt::ISODateWithMs).toStdString());
}

void PairingTestHooks::setPairingDelays(int startMs, int claimMs) {
    server_->setDelays(startMs, claimMs);
}

void PairingTestHooks::failPairingStart(int status, const QString& body) {
    server_->setStartAnswer(PairingTestServer::Answer{status, body.toStdString(), 0});
}

void PairingTestHooks::decidePairing(const QString& status) {
    server_->decide(status.toStdString());
}

void PairingTestHooks::failKeychainWrites(bool fail) {
    fakeSecureStore().failWrite = fail;
}

QVariant PairingTestHooks::storedPreference(const QString& key) const {
    const auto value = ServiceRegistry::instance().find<PreferencesStore>().getString(key);
    return value ? QVariant(*value) : QVariant();
}

QVariant PairingTestHooks::storedSecret(const QString& name) const {
    const FakeSecureStore& secure = fakeSecureStore();
    // An entry stored as an empty string is still returned as a string; only an absent one gives
    // an invalid QVariant.
    return secure.entries.contains(name) ? QVariant(secure.entries.value(name)) : QVariant();
}
