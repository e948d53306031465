#include "app/app_engine.h"

#include "core/platform/color_scheme_watcher.h"
#include "core/theme/app_theme.h"
#include "l10n/language_manager.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQmlEngine>

namespace app_engine {

QUrl mainWindowUrl() {
    return QUrl(QStringLiteral("qrc:/Pellmore/app/Main.qml"));
}

void prepare(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));

    LanguageManager& language = LanguageManager::instance();
    language.attach(&engine);
    language.setPreferredLanguages(QLocale::system().uiLanguages());

    auto* watcher = new ColorSchemeWatcher(&engine);
    QObject::connect(watcher, &ColorSchemeWatcher::darkChanged, &AppTheme::instance(), &AppTheme::setDark);
    watcher->start();
    AppTheme::instance().setDark(watcher->dark());
}

}  // namespace app_engine
