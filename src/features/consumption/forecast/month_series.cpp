#include "features/consumption/forecast/month_series.h"

#include <algorithm>

int SeriesMonth::knownDays() const {
    const int length = QDate(year, month, 1).daysInMonth();
    return daysSoFar ? std::clamp(*daysSoFar, 0, length) : length;
}

bool SeriesMonth::isKnownDay(const QDate& date) const {
    return date.isValid() && date.year() == year && date.month() == month && date.day() <= knownDays();
}

double SeriesMonth::total() const {
    double sum = 0.0;
    for (const auto& [date, quantity] : days) {
        if (isKnownDay(date)) {
            sum += quantity;
        }
    }
    return sum;
}
