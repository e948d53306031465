#pragma once

#include "features/consumption/forecast/month_series.h"
#include "features/consumption/forecast/office_calendar.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// The quantity expected for the month after an ingredient's latest month.
struct Forecast {
    int year = 0;
    int month = 0;  // the month forecast
    // The median expectation and the interval that holds 80 % of outcomes, in `unit`.
    double expected = 0.0;
    double low80 = 0.0;
    double high80 = 0.0;
    QString unit;           // the unit of the series' latest month
    int historyMonths = 0;  // the months the forecast learnt from

    bool operator==(const Forecast&) const = default;
};

// What the company's ingredients together show of each calendar month: its factor (log) against an
// ingredient's level, January first; none for a month fewer than three ingredients with a year of
// history have seen. Every ingredient's figures follow the offices' year (August, July, December), each
// ingredient's figures are noisy: a month seen once by one ingredient cannot tell its season from a
// one-off, the same month seen by most can.
struct SharedSeason {
    std::array<std::optional<double>, 12> factors;

    bool isEmpty() const {
        for (const std::optional<double>& factor : factors) {
            if (factor) {
                return false;
            }
        }
        return true;
    }
    bool operator==(const SharedSeason&) const = default;
};

// For each calendar month, the median over the ingredients with at least 13 months of their own factor
// for it (as forecastNextMonth learns it, before it is blended with a shared season).
SharedSeason sharedSeason(const std::vector<MonthSeries>& ingredients,
                          const OfficeCalendar& calendar = OfficeCalendar::french());

// The month after the series' latest month, learnt from at most the 24 months that end with it.
//
// Each month becomes a level: its quantity over its load, the sum of the weights of its days' kinds
// (see DayWeights), so that a month of holidays is not mistaken for a fall. Levels are compared in log
// space and in one base unit; months in a unit of another kind than the latest month's are left out.
// From 13 months on the model learns a factor per calendar month against the history's median level
// and growth as the Theil–Sen slope of the months a year apart, after taking out a lasting change of
// level when the year-on-year ratios show one (a client lost or won). The level the forecast starts
// from is the median of the last three months, adjusted for season and growth: a one-off month moves
// neither it nor the season, a lasting change is followed from its second month on. Shorter histories
// give that level with a damped growth, and no season unless they hold a year of months: then each
// calendar month's factor, seen once, is read against that growth.
//
// With a shared season (see SharedSeason), the ingredient's calendar months are read against it: its
// own factor for a month, the median of the month's and those of the months either side, is kept only
// beyond what the noise of its months could make (a month seen once, of its own, mostly is not); a
// history shorter than 13 months takes the shared season as its own.
//
// The interval comes from the spread of the one-step errors over the history's latest months of the
// ingredient's forecasts without a shared season, never narrower than a floor that widens as the
// history shortens. The running month counts
// from its fifth working day seen, as a level over the load of the days seen; before, it is left out.
//
// No months (or none usable): no forecast. Only zeros: 0 in [0, 0]. Zeros in most of the last three
// months: 0, the interval's top what the model says (little). A month of zeros amid figures counts as
// a very low month, which the robust estimates set aside.
std::optional<Forecast> forecastNextMonth(const MonthSeries& series,
                                          const OfficeCalendar& calendar = OfficeCalendar::french(),
                                          const SharedSeason& shared = {});
