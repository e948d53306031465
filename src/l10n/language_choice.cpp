/*
 * Maps locale names to the languages the application has texts for. Lookups go through
 * canonicalLanguageCode first, so "fr-CA" and "FR_ca.UTF-8" are treated alike. A choice therefore
 * ends in a plain code such as "fr", which catalogueFor turns into a resource folder.
 */
#include "l10n/language_choice.h"

#include <QHash>

namespace l10n {

const QStringList& supportedLanguages() {
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("fr")};
    return languages;
}

QString canonicalLanguageCode(const QString& locale) {
    // Deprecated language subtags and their preferred values.
    static const QHash<QString, QString> replaced{
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    qsizetype end = 0;
    while (end < locale.size() && locale[end] != u'-' && locale[end] != u'_' && locale[end] != u'.' &&
           locale[end] != u'@') {
        ++end;
    }
    // The table's keys are lower case, so the case is folded before the lookup. "IW_IL" stops at
    // the underscore with end at 2, and "iw" becomes "he"; a code not in the table is returned as
    // it is.
    const QString code = locale.first(end).toLower();
    return replaced.value(code, code);
}

bool isSupported(const QString& locale) {
    return supportedLanguages().contains(canonicalLanguageCode(locale));
}

QString chooseLanguage(const QStringList& preferredLanguages) {
    for (const QString& locale : preferredLanguages) {
        if (isSupported(locale)) {
            return canonicalLanguageCode(locale);
        }
    }
    return supportedLanguages().first();
}

QString catalogueFor(const QString& locale) {
    const QString code = canonicalLanguageCode(locale);
    if (code == u"en") {
        return QString();
    }
    if (code == u"fr") {
        return QStringLiteral(":/i18n/fr");
    }
    // A language added to supportedLanguages() needs its own branch above, or chooseLanguage could
    // pick one that ends here.
    throw UnsupportedLanguage("no text catalogue for the locale \"" + locale.toStdString() + "\"");
}

}  // namespace l10n
