#include "l10n/language_manager.h"

#include "l10n/language_choice.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QLocale>
#include <QQmlEngine>

LanguageManager::LanguageManager(QObject* parent) : QObject(parent) {}

LanguageManager& LanguageManager::instance() {
    static LanguageManager* manager = new LanguageManager();
    return *manager;
}

LanguageManager* LanguageManager::create(QQmlEngine*, QJSEngine*) {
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
    return name.isEmpty() ? name : name.first(1).toUpper() + name.sliced(1);
}

void LanguageManager::setPreferredLanguages(const QStringList& languages) {
    const QString chosen = l10n::chooseLanguage(languages);
    if (chosen == language_ && (translator_ || chosen == u"en")) {
        return;
    }
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QString catalogue = l10n::catalogueFor(chosen);
    if (!catalogue.isEmpty()) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(catalogue)) {
            QCoreApplication::installTranslator(translator.get());
            translator_ = std::move(translator);
        }
    }
    language_ = chosen;
    if (engine_) {
        engine_->retranslate();
    }
    emit languageChanged();
}
