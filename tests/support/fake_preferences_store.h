#pragma once

#include "core/platform/preferences_store.h"

#include <QHash>
#include <QVariant>

// Preferences in memory. `failWrites` makes every write throw, as a store that cannot be written.
class FakePreferencesStore final : public PreferencesStore {
public:
    std::optional<QString> getString(const QString& key) const override;
    std::optional<qint64> getInt(const QString& key) const override;
    void setString(const QString& key, const QString& value) override;
    void setInt(const QString& key, qint64 value) override;
    void remove(const QString& key) override;

    bool contains(const QString& key) const { return values.contains(key); }

    QHash<QString, QVariant> values;
    bool failWrites = false;

private:
    void checkWritable() const;
};
