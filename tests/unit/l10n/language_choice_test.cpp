/*
 * Checks how the user's preferred locale names become the language the application runs in,
 * English or French. Tables drive the free functions that pick a language and reduce a locale to
 * its code; the last test switches the shared LanguageManager to French and then to English, so
 * its steps depend on their order.
 */
#include "l10n/language_choice.h"
#include "l10n/language_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

struct ChoiceCase {
    const char* name;
    QStringList preferred;
    const char* expected;
};

class LanguageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoiceTest, FirstSupportedLanguageWins) {
    EXPECT_EQ(l10n::chooseLanguage(GetParam().preferred), QString::fromLatin1(GetParam().expected));
}

// Entries are tried in order and English is the answer when none matches: es-ES and es are passed
// over before fr-FR gives "fr", while de-DE alone gives "en". Only the language part counts,
// whatever its case or separator.
const ChoiceCase kCases[] = {
    {"german_only_gives_english", {"de-DE"}, "en"},
    {"nothing_gives_english", {}, "en"},
    {"spanish_then_french", {"es-ES", "es", "fr-FR"}, "fr"},
    {"canadian_french", {"fr-CA"}, "fr"},
    {"posix_locale_name", {"fr_BE.UTF-8"}, "fr"},
    {"script_and_region_ignored", {"zh-Hant-TW", "en-Latn-GB"}, "en"},
    {"order_decides", {"en-US", "fr-FR"}, "en"},
    {"upper_case_code", {"FR"}, "fr"},
    {"deprecated_hebrew_is_not_english", {"iw-IL", "fr"}, "fr"},
};

INSTANTIATE_TEST_SUITE_P(Choice, LanguageChoiceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanonicalLanguageCodeTest, DeprecatedCodesTakeTheirCurrentForm) {
    // Region suffixes are dropped after either separator, so mo_MD gives "ro". A code need not be
    // a supported language: de-AT still gives "de".
    const std::pair<const char*, const char*> cases[] = {
        {"iw", "he"},    {"in-ID", "id"}, {"ji", "yi"},    {"jw", "jv"},
        {"mo_MD", "ro"}, {"fr", "fr"},    {"de-AT", "de"},
    };
    for (const auto& [locale, code] : cases) {
        EXPECT_EQ(l10n::canonicalLanguageCode(QString::fromLatin1(locale)), QString::fromLatin1(code))
            << locale;
    }
}

// An empty catalogue name is a valid answer for English, whose texts are already in the sources.
// Unlike chooseLanguage, this lookup does not fall back to English for German but throws.
TEST(CatalogueLookupTest, UnsupportedLanguageFailsNamingIt) {
    EXPECT_TRUE(l10n::catalogueFor(QStringLiteral("en-GB")).isEmpty());
    EXPECT_FALSE(l10n::catalogueFor(QStringLiteral("fr-CA")).isEmpty());
    try {
        l10n::catalogueFor(QStringLiteral("de-DE"));
        FAIL() << "German was accepted";
    } catch (const UnsupportedLanguage& error) {
        EXPECT_NE(std::string(error.what()).find("de-DE"), std::string::npos) << error.what();
    }
}

TEST(LanguageManagerTest, MonthNamesAndWeekLabelsFollowTheLanguage) {
    LanguageManager& manager = LanguageManager::instance();
    manager.setPreferredLanguages({QStringLiteral("fr-FR")});
    EXPECT_EQ(manager.language(), QStringLiteral("fr"));
    EXPECT_EQ(manager.monthName(1), QStringLiteral("Janvier"));
    EXPECT_EQ(manager.monthName(8), QStringLiteral("Août"));
    EXPECT_EQ(manager.weekPrefix(), QStringLiteral("S"));
    EXPECT_EQ(QCoreApplication::translate("SplashScreen", "Refill Accounting"),
              QStringLiteral("Comptabilité des rechargements"));

    // Translate returns the source text when no installed translator knows it, so the last check
    // shows that the French catalogue no longer answers.
    manager.setPreferredLanguages({QStringLiteral("de-DE")});
    EXPECT_EQ(manager.language(), QStringLiteral("en"));
    EXPECT_EQ(manager.monthName(1), QStringLiteral("January"));
    EXPECT_EQ(manager.weekPrefix(), QStringLiteral("W"));
    EXPECT_EQ(QCoreApplication::translate("SplashScreen", "Refill Accounting"),
              QStringLiteral("Refill Accounting"));
}

}  // namespace
