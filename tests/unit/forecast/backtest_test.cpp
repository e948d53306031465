/*
 * Checks the backtest, which forecasts past months from what came before them and sets the result
 * beside two plain guesses, and the track record that sums it up. Series without noise give
 * figures that can be worked out by hand, while synthetic trade histories cover the shared season
 * and the comparison with the guesses. Hand-made months then pin down the error and coverage
 * arithmetic separately from any forecast.
 */
#include "features/consumption/forecast/backtest.h"
#include "features/consumption/forecast/track_record.h"

#include "support/synthetic_trade_history.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// `count` months from January 2023 without noise, growing 1 % a month with August half.
MonthSeries growingSeries(int count) {
    MonthSeries series;
    for (int i = 0; i < count; ++i) {
        const int month = i % 12 + 1;
        // Index 19 gives August 2024: 19 / 12 is 1 year on and 19 % 12 + 1 is month 8, so its
        // figure is 1000 * 1.01^19, halved.
        series.months.push_back(calendarMonth(2023 + i / 12, month,
                                              1000.0 * std::pow(1.01, i) * (month == 8 ? 0.5 : 1.0),
                                              QStringLiteral("g")));
    }
    return series;
}

TEST(Backtest, EachLastCompleteMonthBesideThePlainGuesses) {
    MonthSeries series = growingSeries(26);
    // The running month is not one of those tested, and the kilograms of the latest months count as grams.
    series.months[25].daysSoFar = 10;
    // Indices 22 to 25 are November 2024 to February 2025. October, the first month tested, stays
    // in grams, so the backtest has to convert it to the latest unit, and earlier months with it.
    for (std::size_t i = 22; i < series.months.size(); ++i) {
        series.months[i].unit = QStringLiteral("kg");
        for (auto& [date, quantity] : series.months[i].days) {
            quantity /= 1000;
        }
    }
    const std::vector<BacktestMonth> months = backtest(series, 4);
    ASSERT_EQ(months.size(), 4u);
    // October 2024 to January 2025, in kilograms.
    EXPECT_EQ(months.front().year, 2024);
    EXPECT_EQ(months.front().month, 10);
    EXPECT_EQ(months.back().year, 2025);
    EXPECT_EQ(months.back().month, 1);
    for (std::size_t k = 0; k < months.size(); ++k) {
        SCOPED_TRACE(k);
        // Index 21 is October 2024; the running February 2025, at index 25, is never reached.
        const std::size_t index = 21 + k;
        // Rebuilt all in grams, hence the divisions by 1000 below, and by 3000 for the average of
        // three months.
        const MonthSeries& plain = growingSeries(26);
        EXPECT_NEAR(months[k].actual, plain.months[index].total() / 1000, 1e-9);
        // Stops the test here if a value is absent, since the lines below dereference all three.
        ASSERT_TRUE(months[k].forecast && months[k].sameMonthLastYear && months[k].lastThreeAverage);
        EXPECT_EQ(months[k].forecast->unit, QStringLiteral("kg"));
        EXPECT_NEAR(months[k].forecast->expected / months[k].actual, 1.0, 0.01);
        EXPECT_NEAR(*months[k].sameMonthLastYear, plain.months[index - 12].total() / 1000, 1e-9);
        EXPECT_NEAR(*months[k].lastThreeAverage,
                    (plain.months[index - 1].total() + plain.months[index - 2].total() +
                     plain.months[index - 3].total()) /
                        3000,
                    1e-9);
    }
}

// Rebuilds by hand what was known before each tested month and expects exactly the same forecast,
// so a season that had seen the tested month or later ones would show up as a difference.
TEST(Backtest, EachMonthIsForecastWithTheSeasonSharedInTheMonthsBeforeIt) {
    std::vector<MonthSeries> company;
    for (const SyntheticIngredient& ingredient : syntheticTradeHistory({5, 30, 2023, 1})) {
        company.push_back(ingredient.series);
    }
    const std::vector<BacktestMonth> months =
        backtest(company.front(), 3, OfficeCalendar::french(), sharedSeasonsOf(company));
    ASSERT_EQ(months.size(), 3u);
    for (const BacktestMonth& month : months) {
        SCOPED_TRACE(month.month);
        // One entry per ingredient, in the same order, so that front() is still the ingredient
        // under test.
        std::vector<MonthSeries> before(company.size());
        for (std::size_t i = 0; i < company.size(); ++i) {
            for (const SeriesMonth& seen : company[i].months) {
                // Year and month become one running number: December 2024 is 24300 and January
                // 2025 is 24301. The strict comparison keeps the tested month itself out.
                if (seen.year * 12 + seen.month < month.year * 12 + month.month) {
                    before[i].months.push_back(seen);
                }
            }
        }
        const SharedSeason shared = sharedSeason(before);
        EXPECT_FALSE(shared.isEmpty());
        EXPECT_EQ(month.forecast, forecastNextMonth(before.front(), OfficeCalendar::french(), shared));
    }
}

TEST(Backtest, ErrorsAndCoverage) {
    // The interval is 10 % either side of the forecast. The average of three months is left unset,
    // which is why its error has no value below.
    auto month = [](double actual, std::optional<double> forecast, std::optional<double> lastYear) {
        BacktestMonth tested;
        tested.actual = actual;
        if (forecast) {
            tested.forecast =
                Forecast{2025, 1, *forecast, *forecast * 0.9, *forecast * 1.1, QStringLiteral("g"), 12};
        }
        tested.sameMonthLastYear = lastYear;
        return tested;
    };
    // Off by 10 % and 5 % (inside, outside the interval); a month of zeros has no percentage.
    const std::vector<BacktestMonth> months = {month(100, 110, 80), month(200, 190, std::nullopt),
                                               month(0, 5, 5), month(100, 130, 100)};
    EXPECT_NEAR(*meanAbsolutePercentError(months, Guess::method), (10.0 + 5.0 + 30.0) / 3, 1e-9);
    // Only the first and last months count: 80 against 100 is 20 % off and 100 against 100 is 0 %.
    // The second has no guess and the third an actual of zero.
    EXPECT_NEAR(*meanAbsolutePercentError(months, Guess::sameMonthLastYear), (20.0 + 0.0) / 2, 1e-9);
    EXPECT_FALSE(meanAbsolutePercentError(months, Guess::lastThreeAverage).has_value());
    // 100 in [99, 121], 200 in [171, 209], 0 outside [4.5, 5.5], 100 outside [117, 143].
    EXPECT_NEAR(*intervalCoverage(months), 0.5, 1e-9);
    // Unlike in the percentages, the month of zeros counts in the coverage above: 2 of 4 is 0.5.
    // Without months there is no share, which differs from a share of 0.
    EXPECT_FALSE(intervalCoverage({}).has_value());
}

TEST(TrackRecord, TheLastSixMonthsAgainstTheSameMonthLastYear) {
    const std::optional<TrackRecord> record = trackRecord(growingSeries(30));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->months, 6);
    // Errors are in percent, so this means less than 1 % off, not 100 %.
    EXPECT_LT(record->methodError, 1.0);
    // A year of 1 % a month leaves the same month a year before about 11 % short, give or take the
    // calendar's working days.
    ASSERT_TRUE(record->sameMonthLastYearError.has_value());
    // 1 - 1 / 1.01^12 is about 11.3 %; the bounds leave some five points either side.
    EXPECT_GT(*record->sameMonthLastYearError, 6.0);
    EXPECT_LT(*record->sameMonthLastYearError, 16.0);
}

TEST(TrackRecord, NoneWithoutAForecastMonth) {
    // A single month has nothing before it to forecast from.
    EXPECT_FALSE(trackRecord(growingSeries(1)).has_value());
    EXPECT_FALSE(trackRecord(MonthSeries{}).has_value());
    // A new ingredient: a record over the months it had, without the year before.
    const std::optional<TrackRecord> young = trackRecord(growingSeries(4));
    ASSERT_TRUE(young.has_value());
    // Four months give three forecasts, as the first has no history.
    EXPECT_EQ(young->months, 3);
    EXPECT_FALSE(young->sameMonthLastYearError.has_value());
}

TEST(TrackRecord, BeatsThePlainGuessesOnTradeHistories) {
    for (const SyntheticIngredient& ingredient : syntheticTradeHistory({3, 30, 2023, 1})) {
        SCOPED_TRACE(ingredient.name.toStdString());
        const std::vector<BacktestMonth> months = backtest(ingredient.series, 12);
        const std::optional<double> method = meanAbsolutePercentError(months, Guess::method);
        ASSERT_TRUE(method.has_value());
        // A guess without any percentage is skipped, not counted as beaten.
        if (const auto lastThree = meanAbsolutePercentError(months, Guess::lastThreeAverage)) {
            EXPECT_LT(*method, *lastThree);
        }
        if (const auto lastYear = meanAbsolutePercentError(months, Guess::sameMonthLastYear)) {
            EXPECT_LT(*method, *lastYear);
        }
    }
}

}  // namespace
