#pragma once

#include "core/platform/secure_store.h"

// A credential store that holds one key given at its creation (a key from the environment) and
// keeps nothing written to it.
class FixedKeyStore final : public SecureStore {
public:
    explicit FixedKeyStore(QString key) : key_(std::move(key)) {}

    // A copy: QCoro moves from whatever lvalue co_return is given.
    QCoro::Task<std::optional<QString>> read(QString) override { co_return QString(key_); }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }

private:
    QString key_;
};
