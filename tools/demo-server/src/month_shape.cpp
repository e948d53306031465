/*
 * Turns a month and the company's history into the rates that day generation works with: shapeOf
 * is worked out once a month, the other functions per day or machine.
 */
#include "month_shape.h"

#include <algorithm>

#include "company_history.h"
#include "office_calendar.h"
#include "trade_pattern.h"

namespace demo {

namespace {

// "About twice as often": what the event month multiplies its ingredients' refills by.
constexpr double kEventFactor = 2.0;

}  // namespace

MonthShape shapeOf(const Company& c, int year, int month) {
    MonthShape shape;
    shape.year = year;
    shape.month = month;
    shape.load = monthLoad(year, month);
    const int64_t number = monthNumber(year, month);
    const CompanyHistory& h = c.history;
    for (size_t i = 0; i < c.items.size(); ++i) {
        const Item& item = c.items[i];
        // An ingredient not yet introduced keeps its entry with a chance of 0, so both vectors
        // stay indexed by item.
        const bool introduced = static_cast<int>(i) != h.lateItem || number >= h.lateFrom;
        shape.refillChance.push_back(
            introduced ? std::min(1.0, item.refillProbability * itemSeason(item, month)) : 0.0);
        shape.unitDivisor.push_back(unitDivisor(c, static_cast<int>(i), number));
    }
    shape.lostClientGone = number >= h.lostFrom;
    shape.event = number == h.eventMonth;
    return shape;
}

// The cap keeps a phase from gaining more than one visit a day.
double visitChance(int interval, double weight) {
    return std::min(1.0, weight / interval);
}

double weightOf(int64_t dayNumber, double monthLoad) {
    return dayWeight(dayKind(dayNumber)) * monthLoad;
}

// With chance 0.25 and refillChance 0.6 the share is 0.15 / 0.75 = 0.2. A chance of 1 leaves no
// unvisited days and would divide by zero.
double eventShare(double chance, double refillChance) {
    return chance < 1.0 ? std::min(1.0, (kEventFactor - 1.0) * chance * refillChance / (1.0 - chance)) : 0.0;
}

}  // namespace demo
