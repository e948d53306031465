#pragma once

#include "core/platform/secure_store.h"

#include <QHash>
#include <QStringList>

// A credential store in memory that records what was asked of it. Each `fail…` flag makes that
// operation report a platform error, as an unreachable or locked keyring does.
class FakeSecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<> write(QString name, QString value) override;
    QCoro::Task<> remove(QString name) override;

    QHash<QString, QString> entries;
    QStringList calls;  // "read api_key", "write api_key", "remove x"
    bool failRead = false;
    bool failWrite = false;
    bool failRemove = false;
};
