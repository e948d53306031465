#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// Raised when the preferences store cannot be opened or written.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Key-value preferences (texts and integers by key). Writes are accepted synchronously: when a
// setter returns, the value is stored or PreferencesError was thrown.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<qint64> getInt(const QString& key) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setInt(const QString& key, qint64 value) = 0;
    virtual void remove(const QString& key) = 0;
};
