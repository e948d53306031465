#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <stdexcept>

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where an administrator points an installed package at the company's back office, without a
// rebuild. Same keys and syntax as the packaged file.
inline const QString kDeploymentConfigPath = QStringLiteral("/etc/pellmore/pellmore.env");

// The application's configuration: filled once at start-up from the packaged ".env.prod" (and the
// deployment's file over it) and read-only afterwards.
class ConfigStore {
public:
    static ConfigStore& instance();

    // Loads the resource at `path`. Throws ConfigError when it is missing or empty.
    void load(const QString& path);
    // Loads from text already read (tests, and the loader above).
    void loadFromText(const QString& text);
    // Reads the deployment's file at `path` over what is loaded, when that file exists: a key it
    // defines replaces the packaged value, a key it leaves out keeps it, so that a file with only the
    // back office's address still pairs with the packaged pairing server. ($NAME refers to keys
    // defined earlier in the same file.) Returns whether the file was there. Throws ConfigError when
    // it exists but cannot be read: falling back to the packaged back office would send the company's
    // requests elsewhere without a word.
    bool loadOverride(const QString& path);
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
