/*
 * Drives a one-second timer from the expiry time of a pairing controller. A new controller or a
 * changed expiry restarts it, and it runs only while there is a valid expiry. Each tick computes
 * the remaining time afresh from the controller's clock, so late ticks do not add up to an error.
 */
#include "features/auth/presentation/pairing_countdown.h"

#include "features/auth/states/pairing_controller.h"

PairingCountdown::PairingCountdown(QObject* parent) : QObject(parent) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &PairingCountdown::update);
}

void PairingCountdown::setController(PairingController* controller) {
    if (controller_ == controller) {
        return;
    }
    // Otherwise the previous controller's expiry changes would go on restarting this countdown.
    disconnect(expiryConnection_);
    controller_ = controller;
    if (controller) {
        expiryConnection_ =
            connect(controller, &PairingController::expiresAtChanged, this, &PairingCountdown::restart);
    }
    restart();
    emit controllerChanged();
}

void PairingCountdown::restart() {
    timer_.stop();
    if (controller_ && controller_->expiresAt().isValid()) {
        update();
        timer_.start();
    }
}

void PairingCountdown::update() {
    // The QPointer turns null when the controller is destroyed, so the next tick ends the timer.
    if (!controller_ || !controller_->expiresAt().isValid()) {
        timer_.stop();
        return;
    }
    const int seconds = remainingSecondsBetween(controller_->now(), controller_->expiresAt());
    if (seconds != remainingSeconds_) {
        remainingSeconds_ = seconds;
        emit remainingSecondsChanged();
    }
}

int PairingCountdown::remainingSecondsBetween(const QDateTime& now, const QDateTime& expiresAt) {
    // 1999 ms left count as 1 second, and 999 ms already as 0.
    const qint64 milliseconds = now.msecsTo(expiresAt);
    return milliseconds <= 0 ? 0 : static_cast<int>(milliseconds / 1000);
}

QString PairingCountdown::format(int seconds) {
    return QString::number(seconds / 60) + u':' +
           QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
