// Qt Quick Test program: the application's QML module with fake platform services behind it.

#include "app/navigator.h"
#include "assistive_actions.h"
#include "company.h"
#include "contrast_probe.h"
#include "core/config/config_store.h"
#include "core/platform/clipboard.h"
#include "core/platform/url_opener.h"
#include "core/services/service_registry.h"
#include "core/theme/app_theme.h"
#include "documents.h"
#include "features/auth/states/auth_controller.h"
#include "frame_waiter.h"
#include "l10n/language_manager.h"
#include "month_data.h"
#include "pairing_test_hooks.h"
#include "services/api_service.h"
#include "services/month_source.h"
#include "services/store/month_store.h"
#include "support/fake_preferences_store.h"
#include "support/fake_save_file_dialog.h"
#include "support/fake_secure_store.h"
#include "support/reading_thread_hold.h"
#include "support/run_task.h"
#include "support/test_http_server.h"

#include <QDate>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtQuickTest>

// What the QML tests may change about the world behind the screens. The services are created once
// (QML singletons keep pointers to them) and only their contents are reset between tests.
class TestHooks : public QObject {
    Q_OBJECT

public:
    void install() {
        auto& registry = ServiceRegistry::instance();
        registry.putPermanent<PreferencesStore>(preferences_);
        registry.putPermanent<SecureStore>(secure_);
        registry.putPermanent<Clipboard>(clipboard_);
        registry.putPermanent<UrlOpener>(urlOpener_);
        registry.putPermanent<SaveFileDialog>(saveDialog_);
        ConfigStore::instance().loadFromText(QStringLiteral("PELLMORE_API_URL=") + backOffice_->baseUrl() +
                                             QStringLiteral("/api"));
        auto api = std::make_shared<ApiService>(ConfigStore::instance(), *preferences_, *secure_);
        runTask(api->init());
        registry.putPermanent<ApiService>(api);
        registry.putPermanent<MonthSource>(std::make_shared<MonthSource>(*api));
        auto auth = std::make_shared<AuthController>(*preferences_, *api);
        Navigator::instance().followSessions(*auth);
        registry.putPermanent<AuthController>(auth);
    }

    // Starts the session afresh: `key` stored (null: none), no employee name, the first route.
    Q_INVOKABLE void resetSession(const QVariant& key) {
        auto& api = ServiceRegistry::instance().find<ApiService>();
        if (key.isNull()) {
            runTask(api.clearApiKey());
        } else {
            runTask(api.setApiKey(key.toString()));
        }
        preferences_->values.clear();
        clipboard_->text_.clear();
        urlOpener_->opened.clear();
        saveDialog_->asked.clear();
        saveDialog_->answer.reset();
        ServiceRegistry::instance().find<AuthController>().setEmployeeName(QString());
        ServiceRegistry::instance().find<MonthSource>().endSession(false);
        Navigator::instance().reset();
    }

    // The months read from now on are kept on disk, in a folder of the test's own.
    Q_INVOKABLE void keepMonths() {
        keptMonths_ = std::make_unique<QTemporaryDir>();
        ServiceRegistry::instance().find<MonthSource>().openStore(keptMonths_->path(),
                                                                  MonthStore::kDefaultBudget);
    }

    Q_INVOKABLE bool hasApiKey() const { return ServiceRegistry::instance().find<ApiService>().hasApiKey(); }
    Q_INVOKABLE bool storedApiKey() const { return secure_->entries.contains(QStringLiteral("api_key")); }
    // A session as an approved activation starts it: the key, the employee's name, the dashboard route.
    Q_INVOKABLE void startSession(const QString& key, const QString& name) {
        runTask(ServiceRegistry::instance().find<AuthController>().startSession(key, name));
    }
    Q_INVOKABLE QString clipboardText() const { return clipboard_->text_; }
    Q_INVOKABLE QStringList openedUrls() const {
        QStringList urls;
        for (const QUrl& url : urlOpener_->opened) {
            urls << url.toString(QUrl::FullyEncoded);
        }
        return urls;
    }
    Q_INVOKABLE void setLanguages(const QStringList& languages) {
        LanguageManager::instance().setPreferredLanguages(languages);
    }
    Q_INVOKABLE void setDark(bool dark) { AppTheme::instance().setDark(dark); }
    // The back office the views talk to, on the port the API service was given at start: answers
    // nothing (599) until told otherwise.
    Q_INVOKABLE void serveBackOffice() {
        const int port = backOfficePort_;
        backOffice_.reset();
        backOffice_ = std::make_unique<TestHttpServer>(port);
    }
    // Nothing listens there any more: requests are refused.
    Q_INVOKABLE void stopBackOffice() { backOffice_.reset(); }
    // The demo company's documents (its large variant with `large`) for February 2026 and, for the
    // small one, the consumption documents of the 23 months before (the charts' history); 404 for any
    // other month: for screenshots of real-looking months.
    Q_INVOKABLE void serveDemoBackOffice(bool large) {
        serveBackOffice();
        const demo::Company company =
            demo::generateCompany(1, large ? demo::Scale::large : demo::Scale::small);
        const demo::MonthData february = demo::generateMonth(company, 2026, 2, 28);
        const auto json = [](std::string body) {
            return TestHttpServer::Answer{200, std::string("application/json"), std::move(body), {}};
        };
        backOffice_->answer("/api/enums/categories", json(demo::categoriesDocument(company)));
        backOffice_->answer("/api/enums/items", json(demo::itemsDocument(company)));
        backOffice_->answer("/api/results/monthly-breakdown?year=2026&month=2",
                            json(demo::consumptionDocument(company, february)));
        backOffice_->answer("/api/results/monthly-breakdown-by-machine-type?year=2026&month=2",
                            json(demo::machineTypeDocument(company, february)));
        backOffice_->answer("/api/results/monthly-breakdown-by-operator?year=2026&month=2",
                            json(demo::operatorDocument(company, february)));
        if (!large) {
            for (QDate month(2024, 3, 1); month < QDate(2026, 2, 1); month = month.addMonths(1)) {
                const demo::MonthData data =
                    demo::generateMonth(company, month.year(), month.month(), month.daysInMonth());
                backOffice_->answer("/api/results/monthly-breakdown?year=" + std::to_string(month.year()) +
                                        "&month=" + std::to_string(month.month()),
                                    json(demo::consumptionDocument(company, data)));
                // The unusual refills compare February with the six months before it.
                if (month >= QDate(2025, 8, 1)) {
                    backOffice_->answer(
                        "/api/results/monthly-breakdown-by-operator?year=" + std::to_string(month.year()) +
                            "&month=" + std::to_string(month.month()),
                        json(demo::operatorDocument(company, data)));
                }
            }
        }
        for (const char* path :
             {"/api/results/monthly-breakdown", "/api/results/monthly-breakdown-by-machine-type",
              "/api/results/monthly-breakdown-by-operator"}) {
            backOffice_->answer(path, {404, std::string("application/json"), R"({"error": "No data"})", {}});
        }
    }
    // `path` under "/api", with or without its query; the answer comes after `delayMs`.
    Q_INVOKABLE void answerBackOffice(const QString& path, int status, const QString& body, int delayMs = 0) {
        backOffice_->answer(QStringLiteral("/api").append(path).toStdString(),
                            {status,
                             std::string("application/json"),
                             body.toStdString(),
                             {},
                             std::chrono::milliseconds(delayMs)});
    }
    // The requests' paths with their queries, in order.
    Q_INVOKABLE QStringList backOfficeRequests() const {
        QStringList targets;
        if (!backOffice_) {
            return targets;
        }
        for (const auto& request : backOffice_->requests()) {
            targets << QString::fromStdString(request.target);
        }
        return targets;
    }
    // What the save dialog answers: a path, or null for a cancelled dialog.
    Q_INVOKABLE void setSaveAnswer(const QVariant& path) {
        saveDialog_->answer = path.isNull() ? std::nullopt : std::optional<QString>(path.toString());
    }
    Q_INVOKABLE QStringList saveRequests() const { return saveDialog_->asked; }
    // Keeps the reading thread busy until released: what waits for it shows its waiting.
    Q_INVOKABLE void holdReadingThread() { readingThreadHold_ = std::make_unique<ReadingThreadHold>(); }
    Q_INVOKABLE void releaseReadingThread() { readingThreadHold_.reset(); }
    Q_INVOKABLE QString readFile(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    Q_INVOKABLE void removeFile(const QString& path) { QFile::remove(path); }
    // A file that starts with the PNG signature and holds more than it.
    Q_INVOKABLE bool isPng(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.size() > 8 &&
               file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
    }
    // Where screenshot tests write their pictures; empty when none are wanted.
    Q_INVOKABLE QString screenshotDir() const { return qEnvironmentVariable("PELLMORE_SCREENSHOT_DIR"); }

private:
    struct RecordingClipboard : Clipboard {
        void setText(const QString& t) override { text_ = t; }
        QString text() const override { return text_; }
        QString text_;
    };
    struct RecordingUrlOpener : UrlOpener {
        bool open(const QUrl& url) override {
            opened << url;
            return true;
        }
        QList<QUrl> opened;
    };

    std::shared_ptr<FakePreferencesStore> preferences_ = std::make_shared<FakePreferencesStore>();
    std::shared_ptr<FakeSecureStore> secure_ = std::make_shared<FakeSecureStore>();
    std::shared_ptr<RecordingClipboard> clipboard_ = std::make_shared<RecordingClipboard>();
    std::shared_ptr<RecordingUrlOpener> urlOpener_ = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<FakeSaveFileDialog> saveDialog_ = std::make_shared<FakeSaveFileDialog>();
    std::unique_ptr<ReadingThreadHold> readingThreadHold_;
    std::unique_ptr<QTemporaryDir> keptMonths_;
    std::unique_ptr<TestHttpServer> backOffice_ = std::make_unique<TestHttpServer>();
    const int backOfficePort_ = backOffice_->port();
};

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        ConfigStore::instance().loadFromText(QString());
        hooks_.install();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        LanguageManager::instance().attach(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testHooks"), &hooks_);
        engine->rootContext()->setContextProperty(QStringLiteral("pairingHooks"), &pairingHooks_);
        // In place of TestCase's waitForRendering(): see FrameWaiter.
        engine->rootContext()->setContextProperty(QStringLiteral("frameWaiter"), &frameWaiter_);
        engine->rootContext()->setContextProperty(QStringLiteral("contrastProbe"), &contrastProbe_);
        engine->rootContext()->setContextProperty(QStringLiteral("assistiveActions"), &assistiveActions_);
        hooks_.resetSession(QVariant());
    }

private:
    TestHooks hooks_;
    PairingTestHooks pairingHooks_;
    FrameWaiter frameWaiter_;
    ContrastProbe contrastProbe_;
    AssistiveActions assistiveActions_;
};

QUICK_TEST_MAIN_WITH_SETUP(pellmore_qml, Setup)

#include "qml_test_main.moc"
