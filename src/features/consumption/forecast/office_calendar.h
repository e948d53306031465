#pragma once

#include <QDate>
#include <array>
#include <vector>

// What a day is for the offices the machines stand in: the load of a month follows how many days of
// each kind it has. A public holiday is like a Sunday.
enum class DayKind { working, saturday, sundayOrHoliday };

inline constexpr int kDayKinds = 3;

// Weekdays, weekends and a country's public holidays. Only the holiday list differs from one country
// to another; what a day of each kind weighs is learnt from the figures, not written here.
class OfficeCalendar {
public:
    struct FixedHoliday {
        int month;
        int day;
    };

    // Fixed holidays every year, and movable ones as days after Easter Sunday (1: Easter Monday).
    OfficeCalendar(std::vector<FixedHoliday> fixed, std::vector<int> daysAfterEaster);

    // France: 1 Jan, 1 May, 8 May, 14 Jul, 15 Aug, 1 Nov, 11 Nov, 25 Dec, Easter Monday, Ascension
    // and Whit Monday.
    static const OfficeCalendar& french();

    DayKind kindOf(const QDate& date) const;
    bool isHoliday(const QDate& date) const;
    // The same for a day given by its parts: asked of every day of every month of every forecast, it
    // is worked out in whole numbers, without a date's conversions.
    DayKind kindOf(int year, int month, int day) const;
    bool isHoliday(int year, int month, int day) const;

private:
    // Worked out from the rules, for the years outside the tables (and to make them).
    bool isHolidayByRule(int year, int month, int day) const;
    DayKind kindByRule(int year, int month, int day) const;
    // The holidays' Julian days, sorted, for kFirstYear to kLastYear.
    bool isHolidayInTable(qint64 julianDay) const;

    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2199;

    std::vector<FixedHoliday> fixed_;
    std::vector<int> daysAfterEaster_;
    std::vector<qint64> holidays_;
    // Each month's days by kind, for kFirstYear to kLastYear: (year - kFirstYear) * 12 + month - 1.
    std::vector<std::array<DayKind, 31>> monthKinds_;
};

// Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
QDate easterSunday(int year);
