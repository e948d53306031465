/*
 * Keeps preferences in one QSettings object and turns its status codes into PreferencesError.
 * Getters answer nothing for an absent key, while each change is followed by commit(), so a failed
 * write surfaces in the call that made it.
 */
#include "core/platform/settings_preferences_store.h"

namespace {
// Meant for a failed status only: anything but AccessError, NoError included, reads as a format
// error.
QString statusText(QSettings::Status status) {
    return status == QSettings::AccessError ? QStringLiteral("access denied")
                                            : QStringLiteral("format error");
}
}  // namespace

SettingsPreferencesStore::SettingsPreferencesStore() {
    if (settings_.status() != QSettings::NoError) {
        throw PreferencesError("cannot open the preferences at " + settings_.fileName().toStdString() + ": " +
                               statusText(settings_.status()).toStdString());
    }
}

std::optional<QString> SettingsPreferencesStore::getString(const QString& key) const {
    const QVariant value = settings_.value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<qint64> SettingsPreferencesStore::getInt(const QString& key) const {
    const QVariant value = settings_.value(key);
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // A stored text is converted too: "12" gives 12, while "abc" clears ok and counts as absent
    // rather than as 0.
    if (!value.isValid() || !ok) {
        return std::nullopt;
    }
    return number;
}

void SettingsPreferencesStore::setString(const QString& key, const QString& value) {
    settings_.setValue(key, value);
    commit();
}

void SettingsPreferencesStore::setInt(const QString& key, qint64 value) {
    settings_.setValue(key, value);
    commit();
}

void SettingsPreferencesStore::remove(const QString& key) {
    settings_.remove(key);
    commit();
}

void SettingsPreferencesStore::commit() {
    // setValue() and remove() may only change memory; sync() forces the write now, and status() is
    // meaningful only after it.
    settings_.sync();
    if (settings_.status() != QSettings::NoError) {
        throw PreferencesError("cannot write the preferences at " + settings_.fileName().toStdString() +
                               ": " + statusText(settings_.status()).toStdString());
    }
}
