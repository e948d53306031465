#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// Calendar arithmetic on day numbers (days since 1970-01-01, proleptic Gregorian), so that a day's
// data can be keyed by one integer and weeks computed without the C library's time zone state.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;

    friend bool operator==(const Date&, const Date&) = default;
};

struct IsoWeek {
    int year = 0;
    int week = 0;
};

int64_t daysFromCivil(int year, int month, int day);
inline int64_t daysFromCivil(const Date& d) {
    return daysFromCivil(d.year, d.month, d.day);
}
Date civilFromDays(int64_t days);
int daysInMonth(int year, int month);
// 1 = Monday … 7 = Sunday.
int isoWeekday(int64_t days);
IsoWeek isoWeek(int64_t days);

// "yyyy-MM-dd".
std::string formatDate(const Date& d);
std::optional<Date> parseDate(std::string_view text);
// "yyyy-MM-ddTHH:mm:ssZ", whole seconds.
std::string formatUtc(std::chrono::system_clock::time_point t);

}  // namespace demo
