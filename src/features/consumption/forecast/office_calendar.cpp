/*
 * Sorts dates into working days, Saturdays, and Sundays or holidays, from fixed dates and offsets
 * from Easter. The constructor applies the rules once to a span of years and keeps a sorted list
 * of holidays and a table of day kinds. Questions within that span are answered from these, others
 * by working the rule out, with the same result for a real date.
 */
#include "features/consumption/forecast/office_calendar.h"

#include <algorithm>
#include <utility>

OfficeCalendar::OfficeCalendar(std::vector<FixedHoliday> fixed, std::vector<int> daysAfterEaster)
    : fixed_(std::move(fixed)), daysAfterEaster_(std::move(daysAfterEaster)) {
    // Every day of every month of every forecast is asked for: a table makes it a lookup.
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (const FixedHoliday& holiday : fixed_) {
            holidays_.push_back(QDate(year, holiday.month, holiday.day).toJulianDay());
        }
        const qint64 easter = easterSunday(year).toJulianDay();
        for (const int days : daysAfterEaster_) {
            holidays_.push_back(easter + days);
        }
    }
    // Must come before the kinds are filled: kindByRule asks isHoliday, which searches this list
    // by halves for the years of the table.
    std::sort(holidays_.begin(), holidays_.end());
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            std::array<DayKind, 31> kinds{};
            for (int day = 1; day <= QDate(year, month, 1).daysInMonth(); ++day) {
                kinds[static_cast<std::size_t>(day - 1)] = kindByRule(year, month, day);
            }
            monthKinds_.push_back(kinds);
        }
    }
}

const OfficeCalendar& OfficeCalendar::french() {
    // Counted from Easter Sunday: Easter Monday, Ascension Day and Whit Monday. With Easter on 31
    // March these are 1 April, 9 May and 20 May.
    static const OfficeCalendar calendar(
        {{1, 1}, {5, 1}, {5, 8}, {7, 14}, {8, 15}, {11, 1}, {11, 11}, {12, 25}}, {1, 39, 50});
    return calendar;
}

namespace {

// The Julian day of 1970-01-01.
constexpr qint64 kJulianDayOf1970 = 2440588;

// Days since 1970-01-01 of a Gregorian date.
qint64 daysFromCivil(int year, int month, int day) {
    // The year is taken to start in March, so that a leap day comes last and shifts no other
    // month.
    year -= month <= 2 ? 1 : 0;
    // Division truncates towards zero; taking 399 off first rounds negative years down, so year -1
    // falls in era -1.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // Five months from March make 153 days: 1 March gives 0, 1 April 155 / 5 = 31.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// Easter Sunday's month and day (the anonymous Gregorian computus).
std::pair<int, int> easterOf(int year) {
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
    // The sum counts days from 22 March, where 114 gives month 3, day 22. For 2024, h = 4, l = 5
    // and m = 0 make 123: 31 March.
    return {(h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1};
}

}  // namespace

bool OfficeCalendar::isHoliday(const QDate& date) const {
    const qint64 julianDay = date.toJulianDay();
    if (julianDay >= QDate(kFirstYear, 1, 1).toJulianDay() &&
        julianDay <= QDate(kLastYear, 12, 31).toJulianDay()) {
        return isHolidayInTable(julianDay);
    }
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    return isHolidayByRule(year, month, day);
}

bool OfficeCalendar::isHoliday(int year, int month, int day) const {
    if (year >= kFirstYear && year <= kLastYear) {
        // Gives the same Julian day as QDate, from which the list was built, without making a
        // date.
        return isHolidayInTable(daysFromCivil(year, month, day) + kJulianDayOf1970);
    }
    return isHolidayByRule(year, month, day);
}

bool OfficeCalendar::isHolidayInTable(qint64 julianDay) const {
    return std::binary_search(holidays_.begin(), holidays_.end(), julianDay);
}

bool OfficeCalendar::isHolidayByRule(int year, int month, int day) const {
    for (const FixedHoliday& holiday : fixed_) {
        if (month == holiday.month && day == holiday.day) {
            return true;
        }
    }
    const auto [easterMonth, easterDay] = easterOf(year);
    // A difference in days rather than in dates, so an offset may cross month ends; before Easter
    // it is negative.
    const qint64 offset = daysFromCivil(year, month, day) - daysFromCivil(year, easterMonth, easterDay);
    return std::find(daysAfterEaster_.begin(), daysAfterEaster_.end(), offset) != daysAfterEaster_.end();
}

DayKind OfficeCalendar::kindOf(const QDate& date) const {
    const int weekday = date.dayOfWeek();
    // Tested before Saturday, so a holiday that falls on a Saturday counts as a holiday.
    if (weekday == Qt::Sunday || isHoliday(date)) {
        return DayKind::sundayOrHoliday;
    }
    return weekday == Qt::Saturday ? DayKind::saturday : DayKind::working;
}

DayKind OfficeCalendar::kindOf(int year, int month, int day) const {
    if (year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        // Months lie in the order the constructor added them: March of the second year is at 12 +
        // 3 - 1 = 14.
        return monthKinds_[static_cast<std::size_t>((year - kFirstYear) * 12 + month - 1)]
                          [static_cast<std::size_t>(day - 1)];
    }
    return kindByRule(year, month, day);
}

DayKind OfficeCalendar::kindByRule(int year, int month, int day) const {
    // 1970-01-01 was a Thursday: 1 Monday … 7 Sunday, as Qt counts.
    const qint64 days = daysFromCivil(year, month, day);
    // The second remainder keeps days before 1970 in range: day -4 gives -1, then 6, hence 7, a
    // Sunday.
    const int weekday = static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
    if (weekday == Qt::Sunday || isHoliday(year, month, day)) {
        return DayKind::sundayOrHoliday;
    }
    return weekday == Qt::Saturday ? DayKind::saturday : DayKind::working;
}

QDate easterSunday(int year) {
    const auto [month, day] = easterOf(year);
    return QDate(year, month, day);
}
