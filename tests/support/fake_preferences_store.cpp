/*
 * Reads and writes share one hash of variants, where a missing key reads as no value. Each change
 * passes checkWritable() first, so a refused write throws and leaves the hash as it was.
 */
#include "support/fake_preferences_store.h"

std::optional<QString> FakePreferencesStore::getString(const QString& key) const {
    const auto it = values.constFind(key);
    return it == values.cend() ? std::nullopt : std::optional<QString>(it->toString());
}

std::optional<qint64> FakePreferencesStore::getInt(const QString& key) const {
    const auto it = values.constFind(key);
    // A stored text that is not a number reads as 0, not as missing.
    return it == values.cend() ? std::nullopt : std::optional<qint64>(it->toLongLong());
}

void FakePreferencesStore::setString(const QString& key, const QString& value) {
    checkWritable();
    values.insert(key, value);
}

void FakePreferencesStore::setInt(const QString& key, qint64 value) {
    checkWritable();
    values.insert(key, value);
}

void FakePreferencesStore::remove(const QString& key) {
    checkWritable();
    values.remove(key);
}

void FakePreferencesStore::checkWritable() const {
    if (failWrites) {
        throw PreferencesError("preferences are read-only");
    }
}
