#pragma once

#include "core/platform/secure_store.h"

// The secure store backed by the OS keychain through QtKeychain (Secret Service on Linux, Keychain on
// macOS, Credential Manager on Windows). Jobs run asynchronously: a keyring that waits for its
// password prompt suspends the awaiting coroutine, never the event loop.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service);

    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<> write(QString name, QString value) override;
    QCoro::Task<> remove(QString name) override;

private:
    QString service_;
};
