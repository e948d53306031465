/*
 * Serves credentials from a hash. Each operation logs its call before looking at its failure flag,
 * so refused calls are recorded too and leave the entries unchanged.
 */
#include "support/fake_secure_store.h"

QCoro::Task<std::optional<QString>> FakeSecureStore::read(QString name) {
    calls << QStringLiteral("read ") + name;
    if (failRead) {
        // Thrown inside a coroutine, the error reaches the caller when it awaits the task.
        throw SecureStoreError("fake keychain: read refused");
    }
    const auto it = entries.constFind(name);
    co_return it == entries.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> FakeSecureStore::write(QString name, QString value) {
    calls << QStringLiteral("write ") + name;
    if (failWrite) {
        throw SecureStoreError("fake keychain: write refused");
    }
    entries.insert(name, value);
    co_return;
}

QCoro::Task<> FakeSecureStore::remove(QString name) {
    calls << QStringLiteral("remove ") + name;
    if (failRemove) {
        throw SecureStoreError("fake keychain: delete refused");
    }
    entries.remove(name);
    co_return;
}
