#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

class ConfigStore;
class PreferencesStore;
class SecureStore;

// The single client of the back-office REST API: base URL, API key (kept in the secure store) and,
// later, the endpoint operations.
class ApiService : public QObject {
    Q_OBJECT

public:
    static constexpr auto kApiKeyEntry = "api_key";

    ApiService(const ConfigStore& config, PreferencesStore& preferences, SecureStore& secureStore,
               QObject* parent = nullptr);

    // Sets baseUrl and reads the stored key, moving a key left in the preferences by earlier
    // versions into the secure store.
    QCoro::Task<> init();

    const QString& baseUrl() const { return baseUrl_; }
    const std::optional<QString>& apiKey() const { return apiKey_; }
    bool hasApiKey() const { return apiKey_.has_value() && !apiKey_->isEmpty(); }

    // Memory first, then the stores; a store failure propagates after the key has changed in memory.
    QCoro::Task<> setApiKey(QString key);
    QCoro::Task<> clearApiKey();

private:
    void setBaseUrl(QString url);

    const ConfigStore& config_;
    PreferencesStore& preferences_;
    SecureStore& secureStore_;
    QString baseUrl_;
    bool baseUrlSet_ = false;
    std::optional<QString> apiKey_;
};
