/*
 * Chooses the first screen after the splash: checkAuth() looks for a key, waits on a timer, then
 * tells the navigator where to go.
 */
#include "app/splash_controller.h"

#include "app/navigator.h"
#include "app/routes.h"
#include "core/services/service_registry.h"
#include "services/api_service.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

using namespace std::chrono_literals;

SplashController::SplashController(QObject* parent) : QObject(parent) {}

void SplashController::setDelayMs(int delayMs) {
    if (delayMs_ != delayMs) {
        delayMs_ = delayMs;
        emit delayMsChanged();
    }
}

QCoro::Task<> SplashController::checkAuth() {
    // Read before the pause, so a key stored or removed during the wait does not change the
    // destination.
    const bool hasKey = ServiceRegistry::instance().find<ApiService>().hasApiKey();
    // The coroutine can outlive this object; without the guard, a splash already gone would still
    // replace the current route.
    QPointer<SplashController> self(this);
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(delayMs_));
    co_await timer;
    if (!self) {
        co_return;  // the splash went away during the pause
    }
    Navigator::instance().replaceAll(hasKey ? routes::dashboard : routes::pairing);
}

void SplashController::requestCheckAuth() {
    checkAuth();
}
