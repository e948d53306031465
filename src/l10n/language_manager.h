#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

// The active language, chosen from the user's preferred languages. Changing it swaps the
// translator and re-evaluates every text of the running screens; their state stays as it is.
class LanguageManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString weekPrefix READ weekPrefix NOTIFY languageChanged)

public:
    static LanguageManager& instance();
    static LanguageManager* create(QQmlEngine*, QJSEngine*);

    // The engine whose bindings are re-evaluated when the language changes.
    void attach(QQmlEngine* engine);

    QString language() const { return language_; }
    // "W" in English, "S" in French.
    QString weekPrefix() const;
    // The month's name in the active language, its first letter in upper case ("Janvier").
    Q_INVOKABLE QString monthName(int month) const;
    // The month and its year as every screen and document names them ("Mars 2025").
    QString monthLabel(int year, int month) const;

    // The user's preferred languages changed (the system told us, or a test says so).
    Q_INVOKABLE void setPreferredLanguages(const QStringList& languages);

signals:
    void languageChanged();

private:
    explicit LanguageManager(QObject* parent = nullptr);

    QString language_ = QStringLiteral("en");
    std::vector<std::unique_ptr<QTranslator>> translators_;
    QPointer<QQmlEngine> engine_;
};
