#pragma once

#include <QDate>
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

private:
    std::vector<FixedHoliday> fixed_;
    std::vector<int> daysAfterEaster_;
};

// Easter Sunday of a Gregorian year (the anonymous Gregorian computus).
QDate easterSunday(int year);
