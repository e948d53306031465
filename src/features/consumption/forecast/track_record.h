#pragma once

#include "features/consumption/forecast/backtest.h"
#include "features/consumption/forecast/month_series.h"
#include "features/consumption/forecast/office_calendar.h"

#include <optional>

// How far off the method has been lately: "off by 5.2 % on average over the last 6 months (the same
// month last year: 11.4 %)".
struct TrackRecord {
    static constexpr int kMonths = 6;

    int months = 0;            // the months of the last six with a forecast and an actual above zero
    double methodError = 0.0;  // mean absolute percentage error, in percent
    // The same, of the same month a year before, over the months that have one; none without.
    std::optional<double> sameMonthLastYearError;
};

// The forecast made for each of the last six complete months from the months before it, against what
// the month was (with the season shared before it, if given); none when no such month has a forecast and
// an actual above zero.
std::optional<TrackRecord> trackRecord(const MonthSeries& series,
                                       const OfficeCalendar& calendar = OfficeCalendar::french(),
                                       const SharedSeasonBefore& shared = {});
