#include "features/consumption/forecast/office_calendar.h"

#include <utility>

OfficeCalendar::OfficeCalendar(std::vector<FixedHoliday> fixed, std::vector<int> daysAfterEaster)
    : fixed_(std::move(fixed)), daysAfterEaster_(std::move(daysAfterEaster)) {}

const OfficeCalendar& OfficeCalendar::french() {
    static const OfficeCalendar calendar(
        {{1, 1}, {5, 1}, {5, 8}, {7, 14}, {8, 15}, {11, 1}, {11, 11}, {12, 25}}, {1, 39, 50});
    return calendar;
}

bool OfficeCalendar::isHoliday(const QDate& date) const {
    for (const FixedHoliday& holiday : fixed_) {
        if (date.month() == holiday.month && date.day() == holiday.day) {
            return true;
        }
    }
    if (daysAfterEaster_.empty()) {
        return false;
    }
    const qint64 offset = easterSunday(date.year()).daysTo(date);
    for (const int days : daysAfterEaster_) {
        if (offset == days) {
            return true;
        }
    }
    return false;
}

DayKind OfficeCalendar::kindOf(const QDate& date) const {
    const int weekday = date.dayOfWeek();
    if (weekday == Qt::Sunday || isHoliday(date)) {
        return DayKind::sundayOrHoliday;
    }
    return weekday == Qt::Saturday ? DayKind::saturday : DayKind::working;
}

QDate easterSunday(int year) {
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
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}
