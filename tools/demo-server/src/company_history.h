#pragma once

#include <cstdint>
#include <string>

namespace demo {

struct Company;

// A month as one integer, so that "from this month on" is a comparison.
constexpr int64_t monthNumber(int year, int month) {
    return static_cast<int64_t>(year) * 12 + month - 1;
}

// The one-off turns of the demo company's history, fixed by the seed: what a forecast has to see
// through besides the calendar, the seasons and the growth. They lie between March 2025 and
// February 2026, so that the history the tests serve (up to March 2026) and the one served today
// both hold them, and a month once served never changes.
struct CompanyHistory {
    // A client ends its contract: from this month on its machines are no longer visited.
    int lostClient = -1;
    int64_t lostFrom = 0;
    // A trade fair: for this month the whole fleet refills these ingredients about twice as often.
    int64_t eventMonth = 0;
    uint32_t eventItems = 0;  // bit i: item i
    // A new recipe: the ingredient is refilled from this month on only.
    int lateItem = -1;
    int64_t lateFrom = 0;
    // The back office reports this ingredient in kilograms instead of grams from this month on.
    int unitItem = -1;
    int64_t unitFrom = 0;
};

CompanyHistory historyOf(const Company& company);

// The unit an ingredient's quantities are reported in during the month.
const std::string& unitIn(const Company& company, int item, int64_t month);
// The unit an ingredient has now, as the reference list gives it.
const std::string& currentUnit(const Company& company, int item);
// How many thousandths of the ingredient's own unit make one thousandth of the month's unit.
int64_t unitDivisor(const Company& company, int item, int64_t month);

}  // namespace demo
