#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>

// The splash screen's decision: the key is read at once, then after a short pause the splash gives
// way to the dashboard (a key is stored) or to activation (none is). The back office is not asked.
class SplashController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int delayMs READ delayMs WRITE setDelayMs NOTIFY delayMsChanged)

public:
    static constexpr int kDefaultDelayMs = 500;

    explicit SplashController(QObject* parent = nullptr);

    int delayMs() const { return delayMs_; }
    void setDelayMs(int delayMs);

    QCoro::Task<> checkAuth();
    // Starts checkAuth and returns at once.
    Q_INVOKABLE void requestCheckAuth();

signals:
    void delayMsChanged();

private:
    int delayMs_ = kDefaultDelayMs;
};
