#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "company.h"

namespace demo {

// One ingredient refilled into one machine during one visit. A machine gets at most one visit a
// day, so (day, machine, item) is unique and each refill counts as one visit of its ingredient.
struct Refill {
    int32_t machine = 0;
    int16_t operatorIndex = 0;
    int8_t day = 1;  // day of the month
    int8_t item = 0;
    int64_t quantityMilli = 0;
};

// The ISO weeks that a month's listed days fall in, in calendar order.
struct WeekSpan {
    int week = 0;
    int firstDay = 1;
    int lastDay = 1;
};

enum class Level : uint8_t { normal, elevated, critical };
const char* levelText(Level level);
inline Level worse(Level a, Level b) {
    return a > b ? a : b;
}

// Every figure of the three breakdowns of a month is derived from these refills.
struct MonthData {
    int year = 0;
    int month = 0;
    // The last day listed: the month's last day, or today for the current month.
    int lastDay = 0;
    std::vector<WeekSpan> weeks;
    // Sorted by day, then machine, then item.
    std::vector<Refill> refills;
    // Per item, the unit its quantities are reported in this month; refills are in thousandths of it.
    std::vector<std::string> itemUnits;
    // Month status per item, shared by the machine-type and operator documents.
    std::vector<Level> itemLevels;

    int weekIndexOfDay(int day) const;
};

std::vector<WeekSpan> weeksOfMonth(int year, int month, int lastDay);
MonthData generateMonth(const Company& company, int year, int month, int lastDay);

// How many refills of each ingredient each operator makes in an average week, from the fleet and
// the visit rates alone (index: operator * items + item): what a month can be expected to hold
// before any day is generated.
std::vector<double> expectedWeeklyVisits(const Company& company);

// The month's first seven days: one of each day of the week, the first week a current month has to
// show itself in. A public holiday among them (1 January, 1 and 8 May, Easter Monday) or the
// August lull makes it a lighter week.
constexpr int kFirstWeekDays = 7;
// How many refills of each ingredient each operator made over the month's first seven days, before
// anything is planted (index: operator * items + item).
std::vector<int> firstWeekVisits(const Company& company, int year, int month);

}  // namespace demo
