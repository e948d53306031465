/*
 * Picks the supported language that best fits the user's preferences and keeps its translators
 * installed in the application. A change removes the old translators, loads the new catalogues,
 * then re-evaluates the attached engine's bindings and signals. Week and month texts are computed
 * on each call from the current language, so they need no refresh of their own.
 */
#include "l10n/language_manager.h"

#include "l10n/language_choice.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>

LanguageManager::LanguageManager(QObject* parent) : QObject(parent) {}

LanguageManager& LanguageManager::instance() {
    // Never deleted, so no translator is destroyed during static destruction, after the
    // application object is gone.
    static LanguageManager* manager = new LanguageManager();
    return *manager;
}

LanguageManager* LanguageManager::create(QQmlEngine*, QJSEngine*) {
    // Without this the QML engine would take ownership of the shared instance and delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void LanguageManager::attach(QQmlEngine* engine) {
    engine_ = engine;
}

QString LanguageManager::weekPrefix() const {
    return language_ == u"fr" ? QStringLiteral("S") : QStringLiteral("W");
}

QString LanguageManager::monthName(int month) const {
    const QString name = QLocale(language_).standaloneMonthName(month, QLocale::LongFormat);
    // A month outside 1 to 12 gives an empty name, which has no first letter to take.
    return name.isEmpty() ? name : name.first(1).toUpper() + name.sliced(1);
}

QString LanguageManager::monthLabel(int year, int month) const {
    return monthName(month) + u' ' + QString::number(year);
}

void LanguageManager::setPreferredLanguages(const QStringList& languages) {
    const QString chosen = l10n::chooseLanguage(languages);
    // A language other than English with no translator loaded is tried again, even when it is
    // already the active one.
    const bool loaded = chosen == u"en" || !translators_.empty();
    if (chosen == language_ && loaded) {
        return;
    }
    for (const auto& translator : translators_) {
        QCoreApplication::removeTranslator(translator.get());
    }
    translators_.clear();
    const QString folder = l10n::catalogueFor(chosen);
    if (!folder.isEmpty()) {
        // Qt's own texts first (its dialogs' buttons, the names of keys in shortcuts), so that ours,
        // installed after them, are looked up before them.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qt_") + chosen, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            translators_.push_back(std::move(qt));
        }
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(dir.filePath(file))) {
                QCoreApplication::installTranslator(translator.get());
                translators_.push_back(std::move(translator));
            }
        }
    }
    // Set before the bindings are re-evaluated, as they read it through the getters.
    language_ = chosen;
    if (engine_) {
        engine_->retranslate();
    }
    emit languageChanged();
}
