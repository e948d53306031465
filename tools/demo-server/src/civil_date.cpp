/*
 * Converts between calendar dates and day numbers, and builds weekdays, ISO weeks and date texts
 * on top of that. daysFromCivil and civilFromDays are inverses for valid dates; isoWeek and
 * formatUtc go through them, so they work without time zone data. Days before 1970 are negative,
 * which is why several steps correct C++ division, as it rounds toward zero.
 */
#include "civil_date.h"

#include <charconv>
#include <cstdio>

namespace demo {

// Howard Hinnant's days_from_civil / civil_from_days.
int64_t daysFromCivil(int year, int month, int day) {
    // The year is counted from March, so a leap day falls at its end and does not shift the months
    // before it. January and February belong to the previous year.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    // The fraction gives the days before month mp, with March as 0: 0, 31, 61 and so on. For
    // 1970-01-01, mp is 10, doy 306 and doe 135080, and the return line then yields 0.
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date civilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

int isoWeekday(int64_t days) {
    // 1970-01-01 was a Thursday.
    const int64_t wd = (days + 3) % 7;
    // Day 0 gives 3 + 1 = 4, Thursday. Day -4 leaves a remainder of -1, which becomes 6 and so 7,
    // Sunday.
    return static_cast<int>((wd < 0 ? wd + 7 : wd) + 1);
}

IsoWeek isoWeek(int64_t days) {
    // The ISO week belongs to the year that holds its Thursday.
    const int64_t thursday = days - isoWeekday(days) + 4;
    // For Friday 2021-01-01 the Thursday is 2020-12-31, 365 days after January 1 of 2020, so the
    // result is week 53 of 2020.
    const int year = civilFromDays(thursday).year;
    const int64_t jan1 = daysFromCivil(year, 1, 1);
    return {year, static_cast<int>((thursday - jan1) / 7 + 1)};
}

std::string formatDate(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::optional<Date> parseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    auto number = [&](size_t pos, size_t len, int& out) {
        auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
        return ec == std::errc{} && ptr == text.data() + pos + len;
    };
    Date d;
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) {
        return std::nullopt;
    }
    // The month is tested first because daysInMonth uses it as an array index.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) {
        return std::nullopt;
    }
    return d;
}

std::string formatUtc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const int64_t secs = duration_cast<seconds>(t.time_since_epoch()).count();
    int64_t days = secs / 86400;
    int64_t rem = secs % 86400;
    // One second before 1970 leaves -1, which becomes second 86399 of day -1:
    // 1969-12-31T23:59:59Z.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    const Date d = civilFromDays(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year, d.month, d.day,
                  static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
    return buf;
}

}  // namespace demo
