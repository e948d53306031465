#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// One month of an ingredient as the back office gave it.
// The length of a Gregorian month. Asked for every month of every forecast: worked out in whole
// numbers, without a date's conversions.
int daysInMonth(int year, int month);

struct SeriesMonth {
    int year = 0;
    int month = 0;  // 1 to 12
    // The running month: only its first `daysSoFar` days are known. Absent: the month is complete.
    std::optional<int> daysSoFar;
    QString unit;  // "g", "kg", "L", "mL", "cl", "pcs"…; may differ from one month to the next
    // The quantity of each day that has one; a day absent is a day of zero. Days outside the month,
    // or past `daysSoFar`, are not the month's and are ignored.
    std::map<QDate, double> days;

    bool isComplete() const { return !daysSoFar.has_value(); }
    // The days of the month that are known: all of them, or the first `daysSoFar` of the running month.
    int knownDays() const;
    // Whether a day of `days` belongs to the month's known days.
    bool isKnownDay(const QDate& date) const;
    // Its day of the month when it does (1 to knownDays()), 0 when it does not.
    int knownDayOf(const QDate& date) const;
    // The sum of the known days.
    double total() const;
};

// An ingredient's months in any order. A month the back office had no data for is simply absent.
struct MonthSeries {
    std::vector<SeriesMonth> months;
};
