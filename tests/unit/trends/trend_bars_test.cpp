/*
 * Checks the way from a year of monthly answers to the bars of a chart. twelveMonthsEnding lays
 * out the months as still loading, the tests fill in states and figures, and buildTrendBars turns
 * each month into a bar with its texts, height and tooltip, while trendScale gives the text for
 * the tallest figure. Words and locale come in through TrendTexts, so both languages can be tested
 * side by side without changing the active one.
 */
#include "features/consumption/trends/trend_bars.h"

#include <gtest/gtest.h>

namespace {

using State = TrendMonth::State;

const TrendTexts kEnglish{QLocale(QLocale::English), "visits", "No data", "Could not load", "Loading…"};
const TrendTexts kFrench{QLocale(QLocale::French), "visites", "Aucune donnée", "Échec du chargement",
                         "Chargement…"};

// Twelve months ending in February 2026 with the given states and quantities, newest last.
std::vector<TrendMonth> months(const std::vector<std::pair<State, double>>& answers) {
    std::vector<TrendMonth> result = twelveMonthsEnding(2026, 2);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // Answers fill from the oldest month, March 2025, and the rest stay loading. At most
        // twelve may be given, as the index is not checked. The index also serves as the visit
        // count, which is why the first bar's tooltip says "0 visits".
        result[i].state = answers[i].first;
        result[i].quantity = answers[i].second;
        result[i].visits = static_cast<std::int64_t>(i);
    }
    return result;
}

TEST(TrendBarsTest, TwelveMonthsEndWithTheGivenOneAcrossTheYear) {
    const std::vector<TrendMonth> twelve = twelveMonthsEnding(2026, 2);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(std::pair(twelve.front().year, twelve.front().month), std::pair(2025, 3));
    // Eleven months back from February 2026 is March 2025, so the year turns between index 9 and
    // index 10.
    EXPECT_EQ(std::pair(twelve[9].year, twelve[9].month), std::pair(2025, 12));
    EXPECT_EQ(std::pair(twelve[10].year, twelve[10].month), std::pair(2026, 1));
    EXPECT_EQ(std::pair(twelve.back().year, twelve.back().month), std::pair(2026, 2));
    for (const TrendMonth& month : twelve) {
        EXPECT_EQ(month.state, State::loading);
    }
}

TEST(TrendBarsTest, EachMonthsStateMakesItsBar) {
    struct Case {
        const char* name;
        State state;
        double quantity;
        TrendBar::State bar;
        const char* valueText;
        // The month's quantity over the tallest one: 900 / 1200 gives 0.75. States without figures
        // stay at 0.
        double heightRatio;
        const char* tooltip;
    };
    // Against a tallest month of 1200 g.
    const std::vector<Case> cases = {
        {"figures in grams", State::figures, 900, TrendBar::State::value, "900 g", 0.75,
         "March 2025\n900 g · 0 visits"},
        {"figures shown in kilograms", State::figures, 1200, TrendBar::State::value, "1.2 kg", 1.0,
         "March 2025\n1.2 kg · 0 visits"},
        {"a month without the ingredient is zero", State::figures, 0, TrendBar::State::value, "0 g", 0.0,
         "March 2025\n0 g · 0 visits"},
        {"404 is a gap, not a zero", State::notFound, 0, TrendBar::State::gap, "", 0.0,
         "March 2025\nNo data"},
        {"a failed month warns", State::failed, 0, TrendBar::State::warning, "", 0.0,
         "March 2025\nCould not load"},
        {"still loading", State::loading, 0, TrendBar::State::loading, "", 0.0, "March 2025\nLoading…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is the first month and the second is always 1200 g, so the scale stays the same
        // whatever the case holds. The other ten months are still loading.
        const std::vector<TrendBar> bars = buildTrendBars(
            months({{c.state, c.quantity}, {State::figures, 1200}}), QStringLiteral("g"), kEnglish);
        ASSERT_EQ(bars.size(), 12u);
        const TrendBar& bar = bars.front();
        EXPECT_EQ(bar.state, c.bar);
        EXPECT_EQ(bar.valueText, QString::fromUtf8(c.valueText));
        EXPECT_DOUBLE_EQ(bar.heightRatio, c.heightRatio);
        EXPECT_EQ(bar.tooltip, QString::fromUtf8(c.tooltip));
        EXPECT_EQ(std::pair(bar.year, bar.month), std::pair(2025, 3));
    }
}

TEST(TrendBarsTest, InitialsAndNamesFollowTheLanguageAndOnlyTheLastBarIsSelected) {
    std::vector<TrendMonth> twelve = twelveMonthsEnding(2026, 2);
    // Only the newest month gets figures; December 2025 at index 9 stays loading, which the last
    // check relies on.
    twelve.back().state = State::figures;
    twelve.back().quantity = 3;
    twelve.back().visits = 2;
    const std::vector<TrendBar> english = buildTrendBars(twelve, QStringLiteral("L"), kEnglish);
    const std::vector<TrendBar> french = buildTrendBars(twelve, QStringLiteral("L"), kFrench);
    QString englishInitials;
    QString frenchInitials;
    for (std::size_t i = 0; i < 12; ++i) {
        englishInitials += english[i].initial;
        frenchInitials += french[i].initial;
        EXPECT_EQ(english[i].selected, i == 11);
    }
    // The initials from March to February happen to be the same letters in English and French, so
    // it is the tooltips that show the language at work.
    EXPECT_EQ(englishInitials, QStringLiteral("MAMJJASONDJF"));
    EXPECT_EQ(frenchInitials, QStringLiteral("MAMJJASONDJF"));
    EXPECT_EQ(english.back().tooltip, QStringLiteral("February 2026\n3 L · 2 visits"));
    EXPECT_EQ(french.back().tooltip, QStringLiteral("février 2026\n3 L · 2 visites"));
    EXPECT_EQ(french[9].tooltip, QStringLiteral("décembre 2025\nChargement…"));
}

TEST(TrendBarsTest, TheScaleIsTheTallestFigureAndNoneWithoutOne) {
    // The tallest of 900 g and 1500 g is shown in kilograms, and the gap between them does not
    // disturb it.
    EXPECT_EQ(trendScale(months({{State::figures, 900}, {State::notFound, 0}, {State::figures, 1500}}),
                         QStringLiteral("g")),
              QStringLiteral("1.5 kg"));
    // A month of zero is a figure, yet it gives no scale: the text is empty when nothing is taller
    // than zero.
    EXPECT_EQ(trendScale(months({{State::figures, 0}, {State::failed, 0}}), QStringLiteral("g")), QString());
    // Nothing taller than zero: every bar is flat rather than divided by zero.
    for (const TrendBar& bar : buildTrendBars(months({{State::figures, 0}}), QStringLiteral("g"), kEnglish)) {
        // Zero over zero would be NaN, which equals nothing, so this comparison would catch it.
        EXPECT_EQ(bar.heightRatio, 0.0);
    }
}

}  // namespace
