/*
 * Learns how much is used on each kind of day compared with a working day, and adds those weights
 * up over a month or its known part. learn() takes one ratio per kind from each usable month and
 * keeps the median; the load methods then walk the calendar day by day with the result.
 */
#include "features/consumption/forecast/day_weights.h"

#include "core/utils/robust_statistics.h"

#include <algorithm>

DayWeights DayWeights::learn(const std::vector<const SeriesMonth*>& months, const OfficeCalendar& calendar) {
    constexpr int kFewestWorkingDays = 3;
    std::array<std::vector<double>, kDayKinds> ratios;
    for (const SeriesMonth* month : months) {
        std::array<double, kDayKinds> sums{};
        std::array<int, kDayKinds> counts{};
        const int known = month->knownDays();
        for (int day = 1; day <= known; ++day) {
            // Counts every known day, with or without a figure, so a day without one pulls its
            // kind's mean down as a zero.
            ++counts[static_cast<std::size_t>(calendar.kindOf(month->year, month->month, day))];
        }
        for (const auto& [date, quantity] : month->days) {
            if (const int day = month->knownDayOf(date)) {
                sums[static_cast<std::size_t>(calendar.kindOf(month->year, month->month, day))] += quantity;
            }
        }
        const auto working = static_cast<std::size_t>(DayKind::working);
        // Too few working days make a poor yardstick, and a sum of zero or less cannot be divided
        // by.
        if (counts[working] < kFewestWorkingDays || sums[working] <= 0) {
            continue;
        }
        const double workingMean = sums[working] / counts[working];
        for (std::size_t kind = 0; kind < sums.size(); ++kind) {
            if (kind != working && counts[kind] > 0) {
                // With 220 over 22 working days the mean is 10; 8 over 4 Saturdays is a mean of 2,
                // so the ratio is 0.2. A negative sum counts as 0.
                ratios[kind].push_back(std::max(0.0, sums[kind] / counts[kind] / workingMean));
            }
        }
    }
    DayWeights weights;
    for (std::size_t kind = 0; kind < ratios.size(); ++kind) {
        // A kind without ratios keeps its default weight. The working day gets none above, so it
        // stays at 1.
        if (!ratios[kind].empty()) {
            weights.weights_[kind] = robust::median(ratios[kind]);
        }
    }
    return weights;
}

double DayWeights::loadOfDays(int year, int month, int days, const OfficeCalendar& calendar) const {
    double load = 0.0;
    for (int day = 1; day <= days; ++day) {
        load += of(calendar.kindOf(year, month, day));
    }
    return load;
}

double DayWeights::knownLoad(const SeriesMonth& month, const OfficeCalendar& calendar) const {
    return loadOfDays(month.year, month.month, month.knownDays(), calendar);
}

double DayWeights::monthLoad(int year, int month, const OfficeCalendar& calendar) const {
    return loadOfDays(year, month, daysInMonth(year, month), calendar);
}
