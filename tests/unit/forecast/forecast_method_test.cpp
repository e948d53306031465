#include "features/consumption/forecast/forecast_method.h"

#include "support/synthetic_trade_history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <tuple>

void PrintTo(const Forecast& forecast, std::ostream* out) {
    *out << forecast.year << '-' << forecast.month << ": " << forecast.expected << " in [" << forecast.low80
         << ", " << forecast.high80 << "] " << forecast.unit.toStdString() << " from "
         << forecast.historyMonths << " months";
}

namespace {

// What a working day carries in the month `i` months after the first, a January when the history
// starts in one.
using Shape = std::function<double(int i, int month)>;

// The office year: August half, July and December lower.
double officeSeason(int month) {
    constexpr double kSeason[] = {1.0, 1.0, 1.0, 0.97, 0.96, 0.95, 0.8, 0.5, 1.0, 1.02, 1.02, 0.85};
    return kSeason[month - 1];
}

double seasonAndGrowth(int i, int month) {
    return 1000.0 * std::pow(1.01, i) * officeSeason(month);
}

// `count` months from the given one, without noise; each month's figures from `shape`.
MonthSeries seriesOf(int year, int month, int count, const Shape& shape,
                     const QString& unit = QStringLiteral("g"), double saturdayShare = 0.12) {
    MonthSeries series;
    for (int i = 0; i < count; ++i) {
        const int index = year * 12 + month - 1 + i;
        series.months.push_back(
            calendarMonth(index / 12, index % 12 + 1, shape(i, index % 12 + 1), unit, {}, saturdayShare));
    }
    return series;
}

// The month that follows such a series.
double truthAfter(int year, int month, int count, const Shape& shape, double saturdayShare = 0.12) {
    const int index = year * 12 + month - 1 + count;
    return calendarMonth(index / 12, index % 12 + 1, shape(count, index % 12 + 1), QStringLiteral("g"), {},
                         saturdayShare)
        .total();
}

struct Case {
    const char* name;
    MonthSeries history;
    double truth;       // the month after, in the unit of the history's latest month
    double tolerance;   // how far off the forecast may be, as a share of the truth
    int historyMonths;  // the months it must say it used
    // The company's ingredients whose season the forecast shares; none: the ingredient alone.
    std::vector<MonthSeries> company = {};
};

// A winter drink: up to a fifth more in January, a fifth less in July, on top of the offices' year.
double winterDrink(int i, int month) {
    return seasonAndGrowth(i, month) * (1.0 + 0.2 * std::cos(6.283185307179586 * (month - 1) / 12.0));
}

// Three ingredients of the offices' year and growth over the same months, at their own scales, and
// `ingredient` among them.
std::vector<MonthSeries> companyWith(const MonthSeries& ingredient, int year, int month, int count) {
    std::vector<MonthSeries> company = {ingredient};
    for (const double scale : {0.3, 2.0, 7.0}) {
        company.push_back(
            seriesOf(year, month, count, [scale](int i, int m) { return scale * seasonAndGrowth(i, m); }));
    }
    return company;
}

Case caseOf(const char* name, int year, int month, int count, const Shape& shape, double tolerance,
            double saturdayShare = 0.12) {
    return {name, seriesOf(year, month, count, shape, QStringLiteral("g"), saturdayShare),
            truthAfter(year, month, count, shape, saturdayShare), tolerance, std::min(count, 24)};
}

std::vector<Case> cases() {
    const Shape flat = [](int, int) { return 1000.0; };
    std::vector<Case> all = {
        // May 2026 has four holidays on weekdays: its load, not its level, is lower.
        caseOf("calendar only, a month of holidays", 2025, 11, 6, flat, 0.01),
        caseOf("calendar only, a month without", 2025, 12, 6, flat, 0.01),
        // How much a Saturday weighs is learnt: offices open on Saturday mornings.
        caseOf("Saturdays worked half", 2025, 11, 6, flat, 0.01, 0.5),
        caseOf(
            "yearly pattern, August", 2023, 8, 24,
            [](int, int month) { return 1000.0 * officeSeason(month); }, 0.01),
        caseOf(
            "yearly pattern, September after August", 2023, 9, 24,
            [](int, int month) { return 1000.0 * officeSeason(month); }, 0.01),
        caseOf(
            "growth", 2023, 1, 24, [](int i, int) { return 1000.0 * std::pow(1.01, i); }, 0.01),
        caseOf("growth and a yearly pattern, August", 2023, 8, 24, seasonAndGrowth, 0.01),
        caseOf(
            "growth with a year of history", 2024, 1, 13,
            [](int i, int) { return 1000.0 * std::pow(1.01, i); }, 0.01),
        // A year of months has seen the August to come once: not forecast from the summer before it.
        // Growth is not told from season yet, and damped.
        caseOf("a year of months, its August", 2024, 8, 12, seasonAndGrowth, 0.05),
        // A doubled June: neither the next June, nor the growth, nor the month after it follow.
        caseOf(
            "a one-off month a year before", 2023, 6, 24,
            [](int i, int month) { return seasonAndGrowth(i, month) * (i == 12 ? 2.0 : 1.0); }, 0.01),
        caseOf(
            "a one-off month just before", 2023, 7, 24,
            [](int i, int month) { return seasonAndGrowth(i, month) * (i == 23 ? 2.0 : 1.0); }, 0.01),
        caseOf(
            "a one-off month in each year", 2023, 6, 24,
            [](int i, int month) { return seasonAndGrowth(i, month) * (i == 3 || i == 17 ? 2.0 : 1.0); },
            0.01),
        // A client lost for good: the recent level wins, and the growth does not turn into a fall.
        caseOf(
            "a level lost six months ago", 2023, 1, 24,
            [](int i, int month) { return seasonAndGrowth(i, month) * (i >= 18 ? 0.7 : 1.0); }, 0.01),
        caseOf(
            "a level lost two months ago", 2023, 1, 24,
            [](int i, int month) { return seasonAndGrowth(i, month) * (i >= 22 ? 0.7 : 1.0); }, 0.01),
        caseOf(
            "a level gained six months ago", 2023, 1, 24,
            [](int i, int month) { return seasonAndGrowth(i, month) * (i >= 18 ? 1.4 : 1.0); }, 0.01),
        caseOf(
            "months of zeros amid the figures", 2023, 1, 24,
            [](int i, int month) { return i == 9 || i == 10 ? 0.0 : seasonAndGrowth(i, month); }, 0.01),
        // A new ingredient: a plain level.
        caseOf("3 months only", 2025, 1, 3, flat, 0.01),
        caseOf("1 month only", 2025, 3, 1, flat, 0.01),
    };

    // The back office had nothing for a month: it is absent, the rest still counts.
    Case missing = caseOf("a missing month", 2023, 8, 24, seasonAndGrowth, 0.01);
    missing.history.months.erase(missing.history.months.begin() + 20);
    missing.historyMonths = 23;
    all.push_back(missing);

    // The running month, seen to its 15th: a level from the days seen.
    Case running = caseOf("the running month, half seen", 2023, 8, 24, seasonAndGrowth, 0.01);
    SeriesMonth& latest = running.history.months.back();
    latest.daysSoFar = 15;
    all.push_back(running);

    // More than 24 months: the oldest are left out.
    all.push_back(caseOf("30 months", 2022, 8, 30, seasonAndGrowth, 0.01));

    // With the company's season: a new ingredient knows August from the others, a winter drink keeps
    // the season of its own.
    const Shape late = [](int i, int month) { return 0.5 * seasonAndGrowth(i + 18, month); };
    Case newcomer = caseOf("an ingredient of six months, its first August", 2025, 2, 6, late, 0.03);
    newcomer.company = companyWith(newcomer.history, 2023, 8, 24);
    all.push_back(newcomer);
    for (const auto& [name, year, month, count, tolerance] :
         {std::tuple{"a winter drink seen twice, its February", 2023, 2, 24, 0.03},
          std::tuple{"a winter drink seen once, its February", 2024, 1, 13, 0.03},
          std::tuple{"a winter drink seen once, its August", 2024, 7, 13, 0.03},
          // After its winter: the winter is not taken for growth. Its own season, seen once beside the
          // company's, is kept only in part.
          std::tuple{"a winter drink seen once, its June", 2024, 5, 13, 0.05}}) {
        Case drink = caseOf(name, year, month, count, winterDrink, tolerance);
        drink.company = companyWith(drink.history, year, month, count);
        all.push_back(drink);
    }
    return all;
}

TEST(ForecastMethod, ForecastsTheNextMonth) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::optional<Forecast> forecast =
            forecastNextMonth(c.history, OfficeCalendar::french(), sharedSeason(c.company));
        ASSERT_TRUE(forecast.has_value());
        const SeriesMonth& latest = c.history.months.back();
        const int next = latest.year * 12 + latest.month;
        EXPECT_EQ(forecast->year, next / 12);
        EXPECT_EQ(forecast->month, next % 12 + 1);
        EXPECT_EQ(forecast->unit, latest.unit);
        EXPECT_EQ(forecast->historyMonths, c.historyMonths);
        EXPECT_NEAR(forecast->expected / c.truth, 1.0, c.tolerance) << testing::PrintToString(*forecast);
        EXPECT_LE(forecast->low80, c.truth);
        EXPECT_GE(forecast->high80, c.truth);
    }
}

// An ingredient's own month seen once (refills planted one June, an event) cannot be told from its
// season by the ingredient alone, which then expects it again; the other ingredients, which did not
// have it, tell it.
TEST(ForecastMethod, AMonthOfOneIngredientSeenOnceIsNotTakenForItsSeason) {
    const Shape oneOff = [](int i, int month) { return seasonAndGrowth(i, month) * (i == 5 ? 1.4 : 1.0); };
    // January 2024 to May 2025: the June to come was seen once, in 2024, 40 % up.
    const MonthSeries history = seriesOf(2024, 1, 17, oneOff);
    const double truth = truthAfter(2024, 1, 17, seasonAndGrowth);
    const std::optional<Forecast> alone = forecastNextMonth(history);
    const std::optional<Forecast> shared =
        forecastNextMonth(history, OfficeCalendar::french(), sharedSeason(companyWith(history, 2024, 1, 17)));
    ASSERT_TRUE(alone && shared);
    EXPECT_GT(alone->expected / truth, 1.3) << "alone, the June is expected 40 % up again";
    EXPECT_LT(std::fabs(shared->expected / truth - 1.0), 0.21) << testing::PrintToString(*shared);
    EXPECT_LT(std::fabs(shared->expected / truth - 1.0), 0.5 * std::fabs(alone->expected / truth - 1.0));
}

TEST(SharedSeason, TheMedianOfTheIngredientsWithAYearOfHistory) {
    const Shape august = [](int, int month) { return 1000.0 * (month == 8 ? 0.5 : 1.0); };
    const Shape augustAndOneOff = [&august](int i, int month) {
        return august(i, month) * (i == 3 ? 2.0 : 1.0);
    };
    // From January 2024: August is month 7, the one-off is April's.
    const MonthSeries plain = seriesOf(2024, 1, 24, august);
    const MonthSeries withOneOff = seriesOf(2024, 1, 24, augustAndOneOff);
    const MonthSeries young = seriesOf(2025, 1, 12, [](int, int) { return 1000.0; });
    struct SeasonCase {
        const char* name;
        std::vector<MonthSeries> ingredients;
        bool known;
    };
    const SeasonCase cases[] = {
        {"three ingredients, one with a month of its own", {plain, withOneOff, plain}, true},
        {"two ingredients with a year and one without", {plain, withOneOff, young}, false},
        {"no ingredients", {}, false},
    };
    for (const SeasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedSeason shared = sharedSeason(c.ingredients);
        EXPECT_EQ(shared.isEmpty(), !c.known);
        if (c.known) {
            ASSERT_TRUE(shared.factors[7] && shared.factors[3] && shared.factors[0]);
            EXPECT_NEAR(*shared.factors[7] - *shared.factors[0], std::log(0.5), 0.02) << "August at half";
            EXPECT_NEAR(*shared.factors[3] - *shared.factors[0], 0.0, 0.02) << "one ingredient's April aside";
        }
    }
}

TEST(ForecastMethod, MoreWorkingDaysForecastMore) {
    const Shape flat = [](int, int) { return 1000.0; };
    // Forecasts of May 2026 (17 working days) and of June 2026 (22), from the same level.
    const std::optional<Forecast> may = forecastNextMonth(seriesOf(2025, 11, 6, flat));
    const std::optional<Forecast> june = forecastNextMonth(seriesOf(2025, 12, 6, flat));
    ASSERT_TRUE(may && june);
    EXPECT_EQ(may->month, 5);
    EXPECT_EQ(june->month, 6);
    EXPECT_GT(june->expected, may->expected * 1.2);
}

TEST(ForecastMethod, ShorterHistoriesGetWiderIntervals) {
    const Shape flat = [](int, int) { return 1000.0; };
    double previousWidth = 0.0;
    for (const int months : {24, 12, 3, 1}) {
        SCOPED_TRACE(months);
        const std::optional<Forecast> forecast = forecastNextMonth(seriesOf(2024, 1, months, flat));
        ASSERT_TRUE(forecast.has_value());
        EXPECT_LT(forecast->low80, forecast->expected);
        EXPECT_GT(forecast->high80, forecast->expected);
        const double width = forecast->high80 / forecast->low80;
        EXPECT_GT(width, previousWidth);
        previousWidth = width;
    }
    // One month says little: the interval is wide.
    EXPECT_GT(previousWidth, 2.0);
}

TEST(ForecastMethod, MixedUnitsGiveTheSameForecastInTheLatestUnit) {
    struct Units {
        const char* name;
        const char* base;
        double baseTimes;  // the series is built in `base`, then months are rewritten in these
        std::vector<std::pair<const char*, double>> rewritten;  // unit and how many base units one is
        const char* expectedUnit;
    };
    const Units cases[] = {
        {"grams then kilograms", "g", 1, {{"kg", 1000}}, "kg"},
        {"kilograms then grams", "g", 1, {{"kg", 1000}, {"g", 1}}, "g"},
        {"millilitres, centilitres, litres", "mL", 1, {{"cl", 10}, {"L", 1000}}, "L"},
        {"a unit's case", "g", 1, {{"KG", 1000}}, "KG"},
    };
    for (const Units& c : cases) {
        SCOPED_TRACE(c.name);
        const MonthSeries plain = seriesOf(2023, 8, 24, seasonAndGrowth, QString::fromLatin1(c.base));
        MonthSeries mixed = plain;
        // The last months in each rewritten unit in turn, each run eight months long.
        const std::size_t run = 8;
        for (std::size_t k = 0; k < c.rewritten.size(); ++k) {
            const std::size_t from = mixed.months.size() - run * (c.rewritten.size() - k);
            for (std::size_t i = from; i < mixed.months.size(); ++i) {
                SeriesMonth& month = mixed.months[i];
                month.unit = QString::fromLatin1(c.rewritten[k].first);
                for (auto& [date, quantity] : month.days) {
                    quantity = plain.months[i].days.at(date) / c.rewritten[k].second;
                }
            }
        }
        const std::optional<Forecast> inBase = forecastNextMonth(plain);
        const std::optional<Forecast> inLatest = forecastNextMonth(mixed);
        ASSERT_TRUE(inBase && inLatest);
        const double latestToBase = c.rewritten.back().second;
        EXPECT_EQ(inLatest->unit, QString::fromLatin1(c.expectedUnit));
        EXPECT_NEAR(inLatest->expected * latestToBase / inBase->expected, 1.0, 1e-9);
        EXPECT_NEAR(inLatest->low80 * latestToBase / inBase->low80, 1.0, 1e-9);
        EXPECT_NEAR(inLatest->high80 * latestToBase / inBase->high80, 1.0, 1e-9);
        EXPECT_EQ(inLatest->historyMonths, 24);
    }
}

TEST(ForecastMethod, MonthsInAnotherKindOfUnitAreLeftOut) {
    MonthSeries series = seriesOf(2024, 1, 12, [](int, int) { return 1000.0; });
    series.months[5].unit = QStringLiteral("pcs");
    const std::optional<Forecast> forecast = forecastNextMonth(series);
    ASSERT_TRUE(forecast.has_value());
    EXPECT_EQ(forecast->historyMonths, 11);
}

TEST(ForecastMethod, ARunningMonthSeenTooBrieflyIsLeftOut) {
    MonthSeries series = seriesOf(2025, 7, 10, seasonAndGrowth);
    // 1 to 4 May 2026: a Friday holiday, a weekend, one working day.
    series.months.push_back(calendarMonth(2026, 5, 5000.0, QStringLiteral("g")));
    series.months.back().daysSoFar = 4;
    const std::optional<Forecast> forecast = forecastNextMonth(series);
    ASSERT_TRUE(forecast.has_value());
    EXPECT_EQ(forecast->historyMonths, 10);
    EXPECT_EQ(forecast->year, 2026);
    EXPECT_EQ(forecast->month, 6);
}

TEST(ForecastMethod, NoMonthsNoForecast) {
    EXPECT_FALSE(forecastNextMonth(MonthSeries{}).has_value());
}

TEST(ForecastMethod, ZerosForecastZero) {
    struct ZeroCase {
        const char* name;
        MonthSeries history;
    };
    MonthSeries stopped = seriesOf(2024, 1, 12, [](int i, int) { return i >= 10 ? 0.0 : 1000.0; });
    MonthSeries emptyDays = seriesOf(2024, 1, 3, [](int, int) { return 0.0; });
    emptyDays.months.front().days.clear();
    const ZeroCase cases[] = {
        {"only zeros", seriesOf(2024, 1, 24, [](int, int) { return 0.0; })},
        {"one month of zeros", seriesOf(2024, 1, 1, [](int, int) { return 0.0; })},
        {"months without a day", emptyDays},
        {"the last two months of zeros", stopped},
    };
    for (const ZeroCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Forecast> forecast = forecastNextMonth(c.history);
        ASSERT_TRUE(forecast.has_value());
        EXPECT_EQ(forecast->expected, 0.0);
        EXPECT_EQ(forecast->low80, 0.0);
        EXPECT_TRUE(std::isfinite(forecast->high80));
        EXPECT_GE(forecast->high80, 0.0);
    }
    const std::optional<Forecast> allZeros = forecastNextMonth(cases[0].history);
    ASSERT_TRUE(allZeros.has_value());
    EXPECT_EQ(allZeros->high80, 0.0);
}

TEST(ForecastMethod, IsDeterministic) {
    const MonthSeries series = syntheticTradeHistory({7, 30, 2023, 1}).front().series;
    EXPECT_EQ(forecastNextMonth(series), forecastNextMonth(series));
}

}  // namespace
