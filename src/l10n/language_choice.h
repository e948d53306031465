#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

class UnsupportedLanguage : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace l10n {

// The supported languages, in order; the first is the fallback.
const QStringList& supportedLanguages();

// The language part of a locale name ("fr-CA", "fr_CA.UTF-8", "zh-Hant-TW"), lower case, with a
// deprecated code replaced by its current form ("iw" → "he").
QString canonicalLanguageCode(const QString& locale);

bool isSupported(const QString& locale);

// The first preferred language that is supported, or English.
QString chooseLanguage(const QStringList& preferredLanguages);

// The folder of translation resources of a supported language (every catalogue in it is loaded);
// an empty path for English, the language the texts are written in. Throws UnsupportedLanguage
// naming the locale for any other language.
QString catalogueFor(const QString& locale);

}  // namespace l10n
