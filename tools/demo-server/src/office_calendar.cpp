/*
 * Sorts a day number into working day, Saturday, or Sunday-or-holiday. dayKind asks
 * isFrenchHoliday, which computes the year's Easter when a date could be a movable holiday;
 * nothing is stored between calls.
 */
#include "office_calendar.h"

namespace demo {

Date easterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024 h is 4, l is 5 and m is 0, so the sum is 123: 123 / 31 gives month 3, and 123 % 31
    // + 1 gives day 31.
    const int month = (h + l - 7 * m + 114) / 31;
    const int dayOfMonth = (h + l - 7 * m + 114) % 31 + 1;
    return {year, month, dayOfMonth};
}

bool isFrenchHoliday(int64_t day) {
    static constexpr struct {
        int month;
        int day;
    } kFixed[] = {{1, 1}, {5, 1}, {5, 8}, {7, 14}, {8, 15}, {11, 1}, {11, 11}, {12, 25}};
    const Date date = civilFromDays(day);
    for (const auto& fixed : kFixed) {
        if (date.month == fixed.month && date.day == fixed.day) {
            return true;
        }
    }
    // Easter falls between 22 March and 25 April: its movable holidays between March and June.
    if (date.month < 3 || date.month > 6) {
        return false;
    }
    const int64_t afterEaster = day - daysFromCivil(easterSunday(date.year));
    return afterEaster == 1 || afterEaster == 39 || afterEaster == 50;
}

DayKind dayKind(int64_t day) {
    const int weekday = isoWeekday(day);
    // Tested before Saturday, so a holiday falling on a Saturday counts as a holiday.
    if (weekday == 7 || isFrenchHoliday(day)) {
        return DayKind::sundayOrHoliday;
    }
    return weekday == 6 ? DayKind::saturday : DayKind::working;
}

}  // namespace demo
