/*
 * Holds the settings as one process-wide table of strings that parseEnv() fills from text. load()
 * reads a file and passes its text to loadFromText(), which replaces the whole table and raises
 * the loaded flag; loadOverride() then merges a second file into it key by key. The flag enforces
 * that order: get() and loadOverride() throw while it is down, and reset() lowers it again.
 */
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
    // Judged on the raw bytes: a file of blanks is refused, while one with only comments passes
    // and gives an empty table.
    if (bytes.trimmed().isEmpty()) {
        throw ConfigError("configuration file is empty: " + path.toStdString());
    }
    loadFromText(QString::fromUtf8(bytes));
}

void ConfigStore::loadFromText(const QString& text) {
    values_ = parseEnv(text);
    loaded_ = true;
}

bool ConfigStore::loadOverride(const QString& path) {
    // Tested before the file is looked for, so a wrong call order fails even where no such file
    // exists.
    if (!loaded_) {
        throw ConfigError("deployment configuration read before the packaged one: " + path.toStdString());
    }
    QFile file(path);
    if (!file.exists()) {
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw ConfigError("cannot read the configuration file " + path.toStdString() + ": " +
                          file.errorString().toStdString());
    }
    const QHash<QString, QString> overrides = parseEnv(QString::fromUtf8(file.readAll()));
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        values_.insert(it.key(), it.value());
    }
    return true;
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
