/*
 * Checks the texts and the direction that monthChange builds when one month's quantity is set
 * against that of the month before. The first test sends a table of quantities through it twice,
 * once per language, and the second feeds it bases from which no sensible percentage follows. The
 * active language is shared state in LanguageManager, so in the first test a LanguageScope has to
 * be alive before MonthChangeWords::active() is read.
 */
#include "features/consumption/trends/month_change.h"

#include "l10n/language_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

// Readable failures: the texts rather than the bytes.
void PrintTo(const MonthChange& change, std::ostream* out) {
    *out << '{' << change.previous.toStdString() << " | " << change.difference.toStdString() << " | "
         << change.percent.toStdString() << " | " << static_cast<int>(change.direction) << " | "
         << change.comparedWith.toStdString() << '}';
}

namespace {

using Direction = MonthChange::Direction;

// The active language for one test; English again afterwards.
class LanguageScope {
public:
    explicit LanguageScope(const QString& language) {
        LanguageManager::instance().setPreferredLanguages({language});
    }
    // Sets English rather than the language found on entry, so a scope nested in another would
    // leave English behind, not the outer scope's language.
    ~LanguageScope() { LanguageManager::instance().setPreferredLanguages({QStringLiteral("en")}); }
};

TEST(MonthChangeTest, TextsInBothLanguages) {
    struct Case {
        const char* name;
        std::optional<QString> unit;
        double quantity;
        std::optional<double> previous;
        // English, then French where it differs (only the percentage's decimal mark and the words).
        MonthChange english;
        const char* frenchPercent;
    };
    const QString g = QStringLiteral("g");
    // The percentage is the difference over the previous figure: 450 against 400 is +50, and 50 /
    // 400 gives +12.5 %. It is rounded to one decimal, so 300 / 900 reads +33.3 %. Each text picks
    // its own unit by size: a fall from 1600 to 800 shows "1.6 kg" before and "-800 g" as the
    // difference.
    const std::vector<Case> cases = {
        {"a rise", g, 450, 400, {"400 g", "+50 g", "+12.5 %", Direction::up, "vs February 2025"}, "+12,5 %"},
        {"a fall", g, 300, 400, {"400 g", "-100 g", "-25 %", Direction::down, "vs February 2025"}, "-25 %"},
        {"no change", g, 400, 400, {"400 g", "0 g", "0 %", Direction::flat, "vs February 2025"}, "0 %"},
        {"kilograms against grams",
         g,
         1200,
         900,
         {"900 g", "+300 g", "+33.3 %", Direction::up, "vs February 2025"},
         "+33,3 %"},
        {"a difference of a kilogram and more",
         g,
         2500,
         1000,
         {"1 kg", "+1.5 kg", "+150 %", Direction::up, "vs February 2025"},
         "+150 %"},
        {"a fall below a kilogram",
         g,
         800,
         1600,
         {"1.6 kg", "-800 g", "-50 %", Direction::down, "vs February 2025"},
         "-50 %"},
        {"another unit as received",
         QStringLiteral("L"),
         2.5,
         2,
         {"2 L", "+0.5 L", "+25 %", Direction::up, "vs February 2025"},
         "+25 %"},
        {"previous month at 0",
         g,
         300,
         0.0,
         {"0 g", "+300 g", "new this month", Direction::newThisMonth, "vs February 2025"},
         "nouveau ce mois-ci"},
        {"no previous figure",
         g,
         300,
         std::nullopt,
         {"", "", "new this month", Direction::newThisMonth, "vs February 2025"},
         "nouveau ce mois-ci"},
        {"a NaN base",
         g,
         300,
         std::numeric_limits<double>::quiet_NaN(),
         {"", "", "new this month", Direction::newThisMonth, "vs February 2025"},
         "nouveau ce mois-ci"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            LanguageScope english(QStringLiteral("en"));
            EXPECT_EQ(monthChange(c.unit, c.quantity, c.previous, 2025, 2, MonthChangeWords::active()),
                      c.english);
        }
        LanguageScope french(QStringLiteral("fr"));
        // Only the percentage and the comparison are replaced, so the comparison below also proves
        // that quantities keep their decimal point in French, as in "+1.5 kg".
        MonthChange expected = c.english;
        expected.percent = QString::fromUtf8(c.frenchPercent);
        expected.comparedWith = QStringLiteral("par rapport à février 2025");
        EXPECT_EQ(monthChange(c.unit, c.quantity, c.previous, 2025, 2, MonthChangeWords::active()), expected);
    }
}

TEST(MonthChangeTest, ABaseOfZeroOrLessOrNotFiniteHasNoPercentage) {
    // The words are passed in directly, so this test does not depend on the active language.
    const MonthChangeWords words{QLocale(QLocale::English), QStringLiteral("new"), QStringLiteral("vs %1")};
    // Plain division would mislead here: 10 over -0.0 gives minus infinity, and a rise from -5 to
    // 10 would come out as 15 / -5, a fall of 300 %. An infinite base makes the difference
    // infinite too, hence the check on its text.
    for (const double previous : {-0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(previous);
        const MonthChange change = monthChange(QStringLiteral("g"), 10, previous, 2025, 2, words);
        EXPECT_EQ(change.percent, QStringLiteral("new"));
        EXPECT_EQ(change.direction, Direction::newThisMonth);
        EXPECT_FALSE(change.difference.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    }
}

}  // namespace
