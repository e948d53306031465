#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

class PairingTestServer;

// What the activation screen's QML tests may change: a scripted pairing server behind the
// activation screen (polling every 20 ms), the keychain's willingness to store, and what was stored.
class PairingTestHooks : public QObject {
    Q_OBJECT

public:
    PairingTestHooks();
    ~PairingTestHooks() override;

    // A fresh server, polled every 20 ms by the next screen's controller; the session controller is
    // registered when missing.
    Q_INVOKABLE void preparePairing();
    Q_INVOKABLE void setPairingCodes(const QStringList& codes);
    // The code's expiry, this many milliseconds from now.
    Q_INVOKABLE void setPairingExpiresIn(int ms);
    Q_INVOKABLE void setPairingDelays(int startMs, int claimMs);
    Q_INVOKABLE void failPairingStart(int status, const QString& body);
    // "APPROVED", "REJECTED", "EXPIRED" or "PENDING" from now on.
    Q_INVOKABLE void decidePairing(const QString& status);
    Q_INVOKABLE void failKeychainWrites(bool fail);
    Q_INVOKABLE QVariant storedPreference(const QString& key) const;
    Q_INVOKABLE QVariant storedSecret(const QString& name) const;

private:
    std::unique_ptr<PairingTestServer> server_;
};
