#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>
#include <stdexcept>

// An error reported by the platform's credential store itself (not reachable, locked, refused).
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's secure credential store: entries by name. Every operation is asynchronous because
// the platform may have to ask the user (a locked keyring) before it answers.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The entry's value, or nothing when the entry does not exist.
    virtual QCoro::Task<std::optional<QString>> read(QString name) = 0;
    virtual QCoro::Task<> write(QString name, QString value) = 0;
    // Deleting an entry that does not exist is not an error.
    virtual QCoro::Task<> remove(QString name) = 0;
};
