#pragma once

#include "features/consumption/forecast/month_series.h"
#include "features/consumption/forecast/office_calendar.h"

#include <array>
#include <vector>

// What a day of each kind weighs against a working day (1), learnt from the day figures: a month's
// load is the sum of its days' weights times the month's level.
class DayWeights {
public:
    // Offices closed at weekends, should the figures teach nothing.
    DayWeights() = default;

    // For each month with figures on at least three working days, the mean of a Saturday and of a
    // Sunday or holiday against the mean of a working day; the median over the months, so that a
    // month of an event or of a closure does not set them.
    static DayWeights learn(const std::vector<const SeriesMonth*>& months, const OfficeCalendar& calendar);

    double of(DayKind kind) const { return weights_[static_cast<std::size_t>(kind)]; }

    // The sum of the weights of the month's known days.
    double knownLoad(const SeriesMonth& month, const OfficeCalendar& calendar) const;
    // The sum of the weights of all the days of a month.
    double monthLoad(int year, int month, const OfficeCalendar& calendar) const;

private:
    double loadOfDays(int year, int month, int days, const OfficeCalendar& calendar) const;

    std::array<double, kDayKinds> weights_{1.0, 0.1, 0.1};
};
