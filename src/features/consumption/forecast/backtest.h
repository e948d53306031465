#pragma once

#include "features/consumption/forecast/forecast_method.h"
#include "features/consumption/forecast/month_series.h"
#include "features/consumption/forecast/office_calendar.h"

#include <functional>
#include <optional>
#include <vector>

// A past month beside what was, or could have been, said of it beforehand; every quantity in the unit
// of the series' latest month.
struct BacktestMonth {
    int year = 0;
    int month = 0;
    double actual = 0.0;
    // The method, from the months before this one (none when none came before).
    std::optional<Forecast> forecast;
    // The plain guesses the method has to beat: the same month a year before, and the mean of the
    // three months before (those of them the back office has).
    std::optional<double> sameMonthLastYear;
    std::optional<double> lastThreeAverage;
};

// The season the company's ingredients shared in the months before the given one.
using SharedSeasonBefore = std::function<SharedSeason(int year, int month)>;

// The shared seasons of these ingredients, each learnt once from the months before the one asked for.
SharedSeasonBefore sharedSeasonsOf(std::vector<MonthSeries> ingredients,
                                   const OfficeCalendar& calendar = OfficeCalendar::french());

// Each of the series' last `count` complete months (the running month is not one), oldest first; each
// forecast made as it would have been then, with the season shared before it if `shared` is given.
std::vector<BacktestMonth> backtest(const MonthSeries& series, int count,
                                    const OfficeCalendar& calendar = OfficeCalendar::french(),
                                    const SharedSeasonBefore& shared = {});

enum class Guess { method, sameMonthLastYear, lastThreeAverage };

// The mean of |guess − actual| / actual in percent over the months that have the guess and an actual
// above zero; none without such a month.
std::optional<double> meanAbsolutePercentError(const std::vector<BacktestMonth>& months, Guess guess);

// The share of the months with a forecast whose actual lies inside its 80 % interval, from 0 to 1;
// none without a forecast.
std::optional<double> intervalCoverage(const std::vector<BacktestMonth>& months);
