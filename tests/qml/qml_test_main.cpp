// Qt Quick Test program: the application's QML module with fake platform services behind it.

#include "app/navigator.h"
#include "core/config/config_store.h"
#include "core/services/service_registry.h"
#include "core/theme/app_theme.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

// What the QML tests may change about the world behind the screens.
class TestHooks : public QObject {
    Q_OBJECT

public:
    // Starts the session afresh: a new ApiService holding `key` (null: none stored), the first route.
    Q_INVOKABLE void resetSession(const QVariant& key) {
        auto& registry = ServiceRegistry::instance();
        registry.clear();
        preferences_ = std::make_shared<FakePreferencesStore>();
        secure_ = std::make_shared<FakeSecureStore>();
        if (!key.isNull()) {
            secure_->entries.insert(QStringLiteral("api_key"), key.toString());
        }
        registry.putPermanent<PreferencesStore>(preferences_);
        registry.putPermanent<SecureStore>(secure_);
        auto api = std::make_shared<ApiService>(ConfigStore::instance(), *preferences_, *secure_);
        runTask(api->init());
        registry.putPermanent<ApiService>(api);
        Navigator::instance().reset();
    }

    Q_INVOKABLE void setLanguages(const QStringList& languages) {
        LanguageManager::instance().setPreferredLanguages(languages);
    }
    Q_INVOKABLE void setDark(bool dark) { AppTheme::instance().setDark(dark); }

private:
    std::shared_ptr<FakePreferencesStore> preferences_;
    std::shared_ptr<FakeSecureStore> secure_;
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        ConfigStore::instance().loadFromText(QString());
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        LanguageManager::instance().attach(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testHooks"), &hooks_);
        hooks_.resetSession(QVariant());
    }

private:
    TestHooks hooks_;
};

QUICK_TEST_MAIN_WITH_SETUP(pellmore_qml, Setup)

#include "qml_test_main.moc"
