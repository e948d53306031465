#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <stdexcept>

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's configuration: filled once at start-up from the packaged ".env.prod" and
// read-only afterwards.
class ConfigStore {
public:
    static ConfigStore& instance();

    // Loads the resource at `path`. Throws ConfigError when it is missing or empty.
    void load(const QString& path);
    // Loads from text already read (tests, and the loader above).
    void loadFromText(const QString& text);
    bool isLoaded() const { return loaded_; }
    // For a run whose command line says otherwise than the packaged file.
    void setValue(const QString& key, const QString& value) { values_.insert(key, value); }

    // The value of `key`, or nothing when the file does not define it. Throws ConfigError when the
    // store has not been loaded yet.
    std::optional<QString> get(const QString& key) const;

    void reset();

private:
    QHash<QString, QString> values_;
    bool loaded_ = false;
};
