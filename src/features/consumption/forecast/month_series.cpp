#include "features/consumption/forecast/month_series.h"

#include <algorithm>

int daysInMonth(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kLengths[std::clamp(month, 1, 12) - 1];
}

int SeriesMonth::knownDays() const {
    const int length = daysInMonth(year, month);
    return daysSoFar ? std::clamp(*daysSoFar, 0, length) : length;
}

bool SeriesMonth::isKnownDay(const QDate& date) const {
    return knownDayOf(date) > 0;
}

int SeriesMonth::knownDayOf(const QDate& date) const {
    // By the Julian day: a date's parts cost a conversion each, and every day of every month of every
    // forecast is asked about.
    const qint64 day = QDate(year, month, 1).daysTo(date) + 1;
    return date.isValid() && day >= 1 && day <= knownDays() ? static_cast<int>(day) : 0;
}

double SeriesMonth::total() const {
    if (days.empty()) {
        return 0.0;
    }
    const QDate first(year, month, 1);
    const QDate last = first.addDays(knownDays() - 1);
    double sum = 0.0;
    // The map is in date order: the known days are one run of it.
    for (auto it = days.lower_bound(first); it != days.end() && it->first <= last; ++it) {
        sum += it->second;
    }
    return sum;
}
