/*
 * Sets up a QML engine's import path, language and light or dark theme, and names the main
 * window's QML file. The two watchers are children of the engine, so language and theme follow the
 * system for as long as it lives.
 */
#include "app/app_engine.h"

#include "core/platform/color_scheme_watcher.h"
#include "core/theme/app_theme.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QQmlEngine>

namespace app_engine {
namespace {

// Where the platform announces a change of the user's languages (not every platform does), the
// active language follows at once.
class LocaleChangeWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object also sees events meant for other objects, hence the
        // test on `watched`.
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
            LanguageManager::instance().setPreferredLanguages(QLocale::system().uiLanguages());
        }
        return false;
    }
};

}  // namespace

QUrl mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/Pellmore/app/Main.qml"));
}

void prepare(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));

    LanguageManager& language = LanguageManager::instance();
    language.attach(&engine);
    language.setPreferredLanguages(QLocale::system().uiLanguages());
    QCoreApplication::instance()->installEventFilter(new LocaleChangeWatcher(&engine));

    auto* watcher = new ColorSchemeWatcher(&engine);
    // Connected before start(), so that a change announced while starting reaches the theme.
    QObject::connect(watcher, &ColorSchemeWatcher::darkChanged, &AppTheme::instance(), &AppTheme::setDark);
    watcher->start();
}

}  // namespace app_engine
