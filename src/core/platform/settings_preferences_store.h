#pragma once

#include "core/platform/preferences_store.h"

#include <QSettings>

// Preferences kept by QSettings in the platform's native place for the organisation and application
// names set on the QCoreApplication.
class SettingsPreferencesStore final : public PreferencesStore {
public:
    // Throws PreferencesError when the store cannot be read.
    SettingsPreferencesStore();

    std::optional<QString> getString(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void setInt(const QString& key, qint64 value) override;
    void remove(const QString& key) override;

private:
    void commit();

    mutable QSettings settings_;
};
