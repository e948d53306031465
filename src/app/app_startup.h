#pragma once

#include "core/config/config_store.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>

class QJSEngine;
class QQmlEngine;
class ServiceRegistry;

// The application's entry routine and its progress as the window sees it: the window shows the
// root once `ready`, and a notice when start-up waits unusually long (a keyring asking for its
// password before it answers).
class AppStartup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool slow READ slow NOTIFY slowChanged)

public:
    static AppStartup& instance();
    static AppStartup* create(QQmlEngine*, QJSEngine*);

    bool ready() const { return ready_; }
    bool slow() const { return slow_; }

    // Configuration (the packaged file, then the deployment's file over it when it exists),
    // migrations, services, root, in that order, each awaited before the next. The platform services
    // must already be registered in `registry`.
    QCoro::Task<> run(ServiceRegistry& registry, QString configPath = QStringLiteral(":/.env.prod"),
                      QString deploymentConfigPath = kDeploymentConfigPath);

    // Starts `run` and returns at once. A failure, however early, is reported on stderr and ends the
    // event loop with exit code 1, also when the loop has not started yet.
    void requestRun(ServiceRegistry& registry);

    // The window's content goes back to "starting"; for tests.
    void reset();

signals:
    void readyChanged();
    void slowChanged();

private:
    explicit AppStartup(QObject* parent = nullptr);
    void setSlow(bool slow);

    bool ready_ = false;
    bool slow_ = false;
};

// Creates and registers ApiService and AuthController (whose start hook loads the employee name).
QCoro::Task<> initializeServices(ServiceRegistry& registry);
