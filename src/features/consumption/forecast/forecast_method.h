#pragma once

#include "features/consumption/forecast/month_series.h"
#include "features/consumption/forecast/office_calendar.h"

#include <QString>
#include <optional>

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

// The month after the series' latest month, learnt from at most the 24 months that end with it.
//
// Each month becomes a level: its quantity over its load, the sum of the weights of its days' kinds
// (see DayWeights). Levels are compared in log space, in one base unit (months in a unit of another
// kind than the latest month's are left out). From 13 months on, a factor per calendar month is learnt
// against a local median level, and growth as a Theil–Sen slope; a lasting change of level is found
// and taken out before both are learnt. The level forecast from is the median of the last three months,
// adjusted for season and growth, so that a one-off month does not move it and a lasting change is
// followed within two months. Shorter histories give a plain level with a damped growth.
//
// The interval comes from the spread of the method's own one-step errors over the history, never
// below a floor that grows as the history shortens. The running month counts from its fifth working
// day seen, as a level over the load of its days seen; before that it is left out.
//
// No months (or none usable): no forecast. Only zeros: 0 in [0, 0]. Zeros over the last months
// forecast 0, with the interval of the level before them above it.
std::optional<Forecast> forecastNextMonth(const MonthSeries& series,
                                          const OfficeCalendar& calendar = OfficeCalendar::french());
