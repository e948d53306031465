/*
 * Replays the forecast on past months and scores it. backtest() picks the latest complete months,
 * gives each only the months before it, and puts the resulting forecast and two plain guesses
 * beside the actual total, all in the unit of the latest month. The two scoring functions then
 * reduce that list to one figure each. sharedSeasonsOf() supplies the season common to several
 * ingredients under the same rule, so a tested month never informs its own forecast.
 */
#include "features/consumption/forecast/backtest.h"

#include "core/utils/unit_scale.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

int monthIndex(int year, int month) {
    // Numbers the months without a break across years: March 2024 is 2024 * 12 + 2 = 24290.
    // Dividing by 12 gives the year back, and the remainder plus 1 the month.
    return year * 12 + month - 1;
}

std::optional<double> guessOf(const BacktestMonth& month, Guess guess) {
    switch (guess) {
        case Guess::method:
            return month.forecast ? std::optional<double>(month.forecast->expected) : std::nullopt;
        case Guess::sameMonthLastYear:
            return month.sameMonthLastYear;
        case Guess::lastThreeAverage:
            return month.lastThreeAverage;
    }
    // Reached only by a value that is none of the enumerators.
    return std::nullopt;
}

// The months of the series before the month of `index`.
MonthSeries before(const MonthSeries& series, int index) {
    MonthSeries kept;
    for (const SeriesMonth& month : series.months) {
        if (monthIndex(month.year, month.month) < index) {
            kept.months.push_back(month);
        }
    }
    return kept;
}

}  // namespace

SharedSeasonBefore sharedSeasonsOf(std::vector<MonthSeries> ingredients, const OfficeCalendar& calendar) {
    // A std::function may be copied; behind a shared pointer, all copies fill and read the same
    // cache, and the series are not copied along.
    auto learnt = std::make_shared<std::map<int, SharedSeason>>();
    auto all = std::make_shared<const std::vector<MonthSeries>>(std::move(ingredients));
    return [learnt, all, calendar](int year, int month) {
        const int index = monthIndex(year, month);
        const auto found = learnt->find(index);
        if (found != learnt->end()) {
            return found->second;
        }
        std::vector<MonthSeries> earlier;
        for (const MonthSeries& series : *all) {
            // Each series is cut before the asked month, so the season learnt holds nothing of
            // that month or later.
            earlier.push_back(before(series, index));
        }
        return learnt->emplace(index, sharedSeason(earlier, calendar)).first->second;
    };
}

std::vector<BacktestMonth> backtest(const MonthSeries& series, int count, const OfficeCalendar& calendar,
                                    const SharedSeasonBefore& shared) {
    std::map<int, const SeriesMonth*> byIndex;
    for (const SeriesMonth& month : series.months) {
        // A month number out of range would pass for another month: month 13 of 2023 has the index
        // of January 2024. Of two entries for one month, the later in the series wins.
        if (month.month >= 1 && month.month <= 12) {
            byIndex[monthIndex(month.year, month.month)] = &month;
        }
    }
    if (byIndex.empty()) {
        return {};
    }
    // The highest index is the latest month, complete or not; its unit is the one all results are
    // given in.
    const UnitScale unit = unitScale(byIndex.rbegin()->second->unit);
    // Complete months of the latest month's kind of unit, in its unit.
    std::map<int, double> totals;
    for (const auto& [index, month] : byIndex) {
        const UnitScale scale = unitScale(month->unit);
        if (month->isComplete() && scale.sameKindAs(unit)) {
            // Through the base unit into the latest month's: 500 g in a series that ends in kg
            // becomes 0.5.
            totals[index] = month->total() * scale.toBase / unit.toBase;
        }
    }
    std::vector<int> targets;
    // Walks back from the newest complete month and inserts at the front, which leaves the targets
    // oldest first. A count of zero or less gives none.
    for (auto target = totals.rbegin(); target != totals.rend() && std::ssize(targets) < count; ++target) {
        targets.insert(targets.begin(), target->first);
    }
    std::vector<BacktestMonth> months;
    for (const int index : targets) {
        BacktestMonth tested;
        tested.year = index / 12;
        tested.month = index % 12 + 1;
        tested.actual = totals[index];
        tested.forecast = forecastNextMonth(before(series, index), calendar,
                                            shared ? shared(tested.year, tested.month) : SharedSeason());
        // The forecast of a history with a gap just before the month is of another month.
        if (tested.forecast &&
            (tested.forecast->year != tested.year || tested.forecast->month != tested.month)) {
            tested.forecast.reset();
        }
        if (tested.forecast) {
            // The history's latest unit may differ from the series': compare in the series' one.
            const double scale = unitScale(tested.forecast->unit).toBase / unit.toBase;
            tested.forecast->expected *= scale;
            tested.forecast->low80 *= scale;
            tested.forecast->high80 *= scale;
            tested.forecast->unit = byIndex.rbegin()->second->unit;
        }
        // Looked up among the totals, so a month that is incomplete or in another kind of unit
        // counts as absent here and in the average below.
        if (const auto lastYear = totals.find(index - 12); lastYear != totals.end()) {
            tested.sameMonthLastYear = lastYear->second;
        }
        double sum = 0.0;
        int present = 0;
        for (int back = 1; back <= 3; ++back) {
            if (const auto month = totals.find(index - back); month != totals.end()) {
                sum += month->second;
                ++present;
            }
        }
        // Divides by the months found, not by three: 10 and 14 with the third missing give 12.
        // With none found there is no guess, rather than a guess of zero.
        if (present > 0) {
            tested.lastThreeAverage = sum / present;
        }
        months.push_back(tested);
    }
    return months;
}

std::optional<double> meanAbsolutePercentError(const std::vector<BacktestMonth>& months, Guess guess) {
    double sum = 0.0;
    int counted = 0;
    for (const BacktestMonth& month : months) {
        const std::optional<double> guessed = guessOf(month, guess);
        // A month with an actual of zero has no percentage and would divide by zero. Guesses of 90
        // for 100 and 120 for 80 are off by 10 and 50 percent, a mean of 30.
        if (guessed && month.actual > 0) {
            sum += std::fabs(*guessed - month.actual) / month.actual * 100.0;
            ++counted;
        }
    }
    return counted > 0 ? std::optional<double>(sum / counted) : std::nullopt;
}

std::optional<double> intervalCoverage(const std::vector<BacktestMonth>& months) {
    int inside = 0;
    int counted = 0;
    for (const BacktestMonth& month : months) {
        if (month.forecast) {
            ++counted;
            // Both bounds count as inside.
            inside += month.forecast->low80 <= month.actual && month.actual <= month.forecast->high80 ? 1 : 0;
        }
    }
    return counted > 0 ? std::optional<double>(static_cast<double>(inside) / counted) : std::nullopt;
}
