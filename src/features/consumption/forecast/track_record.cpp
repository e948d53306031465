/*
 * Runs one backtest and averages its errors twice, so the method and the same month last year are
 * judged over one run.
 */
#include "features/consumption/forecast/track_record.h"

std::optional<TrackRecord> trackRecord(const MonthSeries& series, const OfficeCalendar& calendar,
                                       const SharedSeasonBefore& shared) {
    const std::vector<BacktestMonth> months = backtest(series, TrackRecord::kMonths, calendar, shared);
    const std::optional<double> methodError = meanAbsolutePercentError(months, Guess::method);
    if (!methodError) {
        return std::nullopt;
    }
    TrackRecord record;
    for (const BacktestMonth& month : months) {
        // Five forecasts with one actual of zero count as 4: a percentage of zero has no value.
        record.months += month.forecast && month.actual > 0 ? 1 : 0;
    }
    record.methodError = *methodError;
    record.sameMonthLastYearError = meanAbsolutePercentError(months, Guess::sameMonthLastYear);
    return record;
}
