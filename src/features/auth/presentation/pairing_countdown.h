#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "features/auth/states/pairing_controller.h"

// The activation screen's countdown to the code's expiry: recomputed at once whenever the expiry
// changes, then every second. It is cosmetic: it stays at 0 until the pairing itself reports the
// expiry, and when the expiry goes away (a new attempt) it keeps its last value.
class PairingCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PairingController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingSecondsChanged)
    // "m:ss", the same in every language.
    Q_PROPERTY(QString text READ text NOTIFY remainingSecondsChanged)
    // Under 30 seconds left.
    Q_PROPERTY(bool urgent READ urgent NOTIFY remainingSecondsChanged)

public:
    static constexpr int kUrgentBelowSeconds = 30;

    explicit PairingCountdown(QObject* parent = nullptr);

    PairingController* controller() const { return controller_; }
    void setController(PairingController* controller);
    int remainingSeconds() const { return remainingSeconds_; }
    QString text() const { return format(remainingSeconds_); }
    bool urgent() const { return remainingSeconds_ < kUrgentBelowSeconds; }

    // Whole seconds from `now` to `expiresAt`, truncated toward zero; 0 when the expiry has passed.
    static int remainingSecondsBetween(const QDateTime& now, const QDateTime& expiresAt);
    // Minutes, ":", seconds on two digits: 65 gives "1:05".
    static QString format(int seconds);

signals:
    void controllerChanged();
    void remainingSecondsChanged();

private:
    void restart();
    void update();

    QPointer<PairingController> controller_;
    QMetaObject::Connection expiryConnection_;
    QTimer timer_;
    int remainingSeconds_ = 0;
};
