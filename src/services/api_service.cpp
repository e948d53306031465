#include "services/api_service.h"

#include "core/config/config_store.h"
#include "core/platform/preferences_store.h"
#include "core/platform/secure_store.h"

#include <stdexcept>

namespace {
const QString kDefaultBaseUrl = QStringLiteral("http://localhost:7005/api");
const QString kApiKeyName = QString::fromLatin1(ApiService::kApiKeyEntry);
}  // namespace

ApiService::ApiService(const ConfigStore& config, PreferencesStore& preferences, SecureStore& secureStore,
                       QObject* parent)
    : QObject(parent), config_(config), preferences_(preferences), secureStore_(secureStore) {}

void ApiService::setBaseUrl(QString url) {
    if (baseUrlSet_) {
        throw std::logic_error("baseUrl is already set");
    }
    baseUrl_ = std::move(url);
    baseUrlSet_ = true;
}

QCoro::Task<> ApiService::init() {
    setBaseUrl(config_.get(QStringLiteral("PELLMORE_API_URL")).value_or(kDefaultBaseUrl));

    apiKey_ = co_await secureStore_.read(kApiKeyName);
    if (apiKey_) {
        co_return;
    }
    const std::optional<QString> legacy = preferences_.getString(kApiKeyName);
    if (legacy && !legacy->isEmpty()) {
        apiKey_ = legacy;
        co_await secureStore_.write(kApiKeyName, *legacy);
        preferences_.remove(kApiKeyName);
    }
}

QCoro::Task<> ApiService::setApiKey(QString key) {
    apiKey_ = key;
    co_await secureStore_.write(kApiKeyName, key);
    preferences_.remove(kApiKeyName);
}

QCoro::Task<> ApiService::clearApiKey() {
    apiKey_.reset();
    co_await secureStore_.remove(kApiKeyName);
    preferences_.remove(kApiKeyName);
}
