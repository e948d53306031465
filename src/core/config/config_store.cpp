#include "core/config/config_store.h"

#include "core/config/env_parser.h"

#include <QFile>

ConfigStore& ConfigStore::instance() {
    static ConfigStore store;
    return store;
}

void ConfigStore::load(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        throw ConfigError("configuration file not found: " + path.toStdString());
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw ConfigError("cannot read the configuration file " + path.toStdString() + ": " +
                          file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty()) {
        throw ConfigError("configuration file is empty: " + path.toStdString());
    }
    loadFromText(QString::fromUtf8(bytes));
}

void ConfigStore::loadFromText(const QString& text) {
    values_ = parseEnv(text);
    loaded_ = true;
}

std::optional<QString> ConfigStore::get(const QString& key) const {
    if (!loaded_) {
        throw ConfigError("configuration read before it was loaded (key " + key.toStdString() + ")");
    }
    const auto it = values_.constFind(key);
    if (it == values_.cend()) {
        return std::nullopt;
    }
    return *it;
}

void ConfigStore::reset() {
    values_.clear();
    loaded_ = false;
}
