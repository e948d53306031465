/*
 * Generates a month of refills for a fleet of machines and derives each ingredient's status from
 * them. generateMonth works out the month's shape and plant, lets one Rounds object plan the
 * visits, then runs generateDay for each day; computeItemLevels reads the finished refills last.
 * Rounds carries phases from one day to the next, so days must be generated in order from the
 * first, each once. firstWeekVisits runs the same day generator with nothing planted, and
 * expectedWeeklyVisits reaches its averages by arithmetic without generating any day.
 */
#include "month_data.h"

#include <algorithm>
#include <cmath>

#include "civil_date.h"
#include "company_history.h"
#include "machine_rounds.h"
#include "month_shape.h"
#include "random.h"
#include "trade_pattern.h"
#include "unusual_refill_plant.h"
#include "visit_stats.h"

namespace demo {

// The normal case leaves the switch for the final return, so a value outside the enum also reads
// as "normal".
const char* levelText(Level level) {
    switch (level) {
        case Level::elevated:
            return "elevated";
        case Level::critical:
            return "critical";
        case Level::normal:
            break;
    }
    return "normal";
}

// Takes the first span ending on or after the day, which relies on the spans being in calendar
// order. A day past the last span gets the last index; with no spans at all the result is -1.
int MonthData::weekIndexOfDay(int day) const {
    for (size_t w = 0; w < weeks.size(); ++w) {
        if (day <= weeks[w].lastDay) {
            return static_cast<int>(w);
        }
    }
    return static_cast<int>(weeks.size()) - 1;
}

// A new span opens whenever the ISO week number changes from the day before, so the spans follow
// the calendar and not the week numbers. January 2027 starts with week 53 (days 1 to 3), followed
// by week 1 (days 4 to 10). A lastDay of 0 gives no spans.
std::vector<WeekSpan> weeksOfMonth(int year, int month, int lastDay) {
    std::vector<WeekSpan> weeks;
    for (int d = 1; d <= lastDay; ++d) {
        const int week = isoWeek(daysFromCivil(year, month, d)).week;
        if (weeks.empty() || weeks.back().week != week) {
            weeks.push_back({week, d, d});
        } else {
            weeks.back().lastDay = d;
        }
    }
    return weeks;
}

namespace {

constexpr double kSubstituteShare = 0.08;
constexpr double kLeakShare = 0.015;

// Rounds to the nearest multiple of step, but to no less than one step, so that a refill is never
// zero: with a step of 500, 7340 becomes 15 steps or 7500, and 100 becomes 500 instead of 0.
int64_t roundToStep(double milli, int64_t step) {
    const int64_t steps = std::max<int64_t>(1, std::llround(milli / static_cast<double>(step)));
    return steps * step;
}

// A worn seal or a mis-set dose: for one machine-week, one ingredient is over-dispensed.
struct Leak {
    // -1 matches no ingredient index, so a default Leak changes nothing.
    int item = -1;
    double factor = 1.0;
};

// Hashing the week's Monday instead of the day gives the same leak on each day of that ISO week,
// even when the week crosses into another month. About 1.5 % of machine-weeks leak, by a factor
// from 1.7 up to just under 2.5.
Leak leakFor(const Company& c, int machine, int64_t weekMonday) {
    const uint64_t h =
        hashOf({c.seed, static_cast<uint64_t>(machine), static_cast<uint64_t>(weekMonday), 0x1EA4});
    if (unitReal(h) >= kLeakShare) {
        return {};
    }
    const auto& items = c.machineTypes[c.machines[machine].type].items;
    const uint64_t h2 = mix64(h);
    return {items[h2 % items.size()], 1.7 + 0.8 * unitReal(mix64(h2))};
}

struct RefillMaker {
    const Company& c;
    const MonthShape& shape;
    const UnusualRefillPlant& plant;
    const Leak leak;
    int machine;
    int day;
    std::vector<Refill>& out;

    // The factors multiply: the caller's random spread, the operator's heavy hand, the machine's
    // leak and the plant.
    void add(int op, int itemIndex, double factor) const {
        const Item& item = c.items[itemIndex];
        if (c.operators[op].heavyItems & (1u << itemIndex)) {
            factor *= c.operators[op].hand;
        }
        // A leak is not applied to ingredients kept steady for this operator, since it would blur
        // the usual figure that a planted factor has to stand out from.
        if (itemIndex == leak.item && !plant.keepsSteady(op, itemIndex)) {
            factor *= leak.factor;
        }
        factor *= plant.factorFor(op, itemIndex);
        Refill r;
        r.machine = machine;
        r.operatorIndex = static_cast<int16_t>(op);
        r.day = static_cast<int8_t>(day);
        r.item = static_cast<int8_t>(itemIndex);
        // Steps are whole grams, so a quantity in grams is a whole number of thousandths of a kilogram.
        r.quantityMilli = roundToStep(static_cast<double>(item.meanPerVisitMilli) * factor, item.stepMilli) /
                          shape.unitDivisor[itemIndex];
        out.push_back(r);
    }
};

// Appends one day's refills, machine by machine in index order. The generator is seeded from the
// company seed and the date, and all machines share its stream: adding, dropping or reordering a
// draw changes the day's later figures.
void generateDay(const Company& c, const MonthShape& shape, const UnusualRefillPlant& plant, Rounds& rounds,
                 int day, std::vector<Refill>& out) {
    const int64_t dayNumber = daysFromCivil(shape.year, shape.month, day);
    const int weekday = isoWeekday(dayNumber);
    const double weight = weightOf(dayNumber, shape.load);
    const int64_t weekMonday = dayNumber - weekday + 1;
    Rng rng(hashOf({c.seed, static_cast<uint64_t>(dayNumber), 0xDA7}));
    const int operatorCount = static_cast<int>(c.operators.size());
    for (int m = 0; m < static_cast<int>(c.machines.size()); ++m) {
        const Machine& machine = c.machines[m];
        const double chance = visitChance(machine.interval, weight);
        // visitDue moves the machine's phase, so it is asked once per machine and day, before any
        // skip. At a chance of 0.5 the phase passes a whole number every second day.
        const bool due = rounds.visitDue(m, chance);
        if (shape.lostClientGone && machine.client == c.history.lostClient) {
            continue;
        }
        const std::vector<int>& items = c.machineTypes[machine.type].items;
        if (!due) {
            // The event month's extra refills come on days the machine would not otherwise be
            // visited, as many as its ordinary visits bring, and as regularly.
            if (shape.event) {
                for (size_t slot = 0; slot < items.size(); ++slot) {
                    const int itemIndex = items[slot];
                    if (!(c.history.eventItems & (1u << itemIndex))) {
                        continue;
                    }
                    if (rounds.extraDue(m, slot, eventShare(chance, shape.refillChance[itemIndex]))) {
                        const RefillMaker maker{c, shape, plant, leakFor(c, m, weekMonday), m, day, out};
                        maker.add(machine.operatorIndex, itemIndex, 0.85 + 0.3 * rng.real());
                    }
                }
            }
            continue;
        }
        int op = machine.operatorIndex;
        // The substitute covers the whole visit, so the operator is settled before the ingredients
        // are gone through. The event's extra refills above stay with the machine's own operator.
        if (rng.real() < kSubstituteShare) {
            op = rng.below(operatorCount);
        }
        const RefillMaker maker{c, shape, plant, leakFor(c, m, weekMonday), m, day, out};
        for (size_t slot = 0; slot < items.size(); ++slot) {
            const int itemIndex = items[slot];
            if (rounds.refillDue(m, slot, shape.refillChance[itemIndex])) {
                maker.add(op, itemIndex, 0.85 + 0.3 * rng.real());
            }
        }
    }
}

// An ingredient's month status, from its machines' week averages against that week's thresholds
// over all machines: critical when two machine-weeks or more are critical, elevated when any is
// elevated or critical. One over-dispensing machine alone does not make the month critical.
std::vector<Level> computeItemLevels(const Company& c, const MonthData& data) {
    // Works in two passes: the first collects each ingredient's single refills per week for the
    // thresholds, the second averages them per machine and grades each average against its week.
    const size_t items = c.items.size();
    const size_t weeks = data.weeks.size();
    // One entry more than there are days, so that the day of the month is the index; entry 0 is
    // unused.
    std::vector<int> weekOfDay(static_cast<size_t>(data.lastDay) + 1, 0);
    for (int d = 1; d <= data.lastDay; ++d) {
        weekOfDay[d] = data.weekIndexOfDay(d);
    }

    std::vector<std::vector<double>> values(items * weeks);
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(data.refills.size());
    for (uint32_t i = 0; i < data.refills.size(); ++i) {
        const Refill& r = data.refills[i];
        const auto w = static_cast<uint64_t>(weekOfDay[r.day]);
        values[r.item * weeks + w].push_back(static_cast<double>(r.quantityMilli) / 1000.0);
        // Ingredient, week and machine are packed from the high bits down, so sorting brings each
        // machine-week of an ingredient together as one run of equal keys.
        keyed.push_back(
            {(static_cast<uint64_t>(r.item) << 40) | (w << 32) | static_cast<uint64_t>(r.machine), i});
    }
    std::vector<VisitStats> stats(items * weeks);
    for (size_t i = 0; i < stats.size(); ++i) {
        stats[i] = computeVisitStats(values[i]);
    }
    std::sort(keyed.begin(), keyed.end());

    std::vector<int> anomalies(items, 0);
    std::vector<int> criticals(items, 0);
    for (size_t begin = 0; begin < keyed.size();) {
        size_t end = begin;
        int64_t sum = 0;
        while (end < keyed.size() && keyed[end].first == keyed[begin].first) {
            sum += data.refills[keyed[end].second].quantityMilli;
            ++end;
        }
        const size_t item = keyed[begin].first >> 40;
        // The shift leaves the ingredient above the week, and the mask removes it: for ingredient
        // 3 in week 2 the shifted key is 3 * 256 + 2 = 770, and 770 & 0xFF is 2.
        const size_t week = (keyed[begin].first >> 32) & 0xFF;
        const double perVisit = static_cast<double>(sum) / 1000.0 / static_cast<double>(end - begin);
        const Level level = levelOf(perVisit, stats[item * weeks + week]);
        // A critical machine-week counts in both tallies, so a single one still makes the month
        // elevated.
        anomalies[item] += level != Level::normal;
        criticals[item] += level == Level::critical;
        begin = end;
    }
    std::vector<Level> levels(items, Level::normal);
    for (size_t i = 0; i < items; ++i) {
        levels[i] = criticals[i] >= 2 ? Level::critical : anomalies[i] > 0 ? Level::elevated : Level::normal;
    }
    return levels;
}

}  // namespace

// A smaller lastDay yields the same refills for the days it covers, but the statuses may differ,
// as they are computed from the listed days alone.
MonthData generateMonth(const Company& company, int year, int month, int lastDay) {
    MonthData data;
    data.year = year;
    data.month = month;
    data.lastDay = lastDay;
    data.weeks = weeksOfMonth(year, month, lastDay);
    // About half the machines are visited on a working day, each refilled with most of its items.
    data.refills.reserve(company.machines.size() * static_cast<size_t>(lastDay) * 3);
    const MonthShape shape = shapeOf(company, year, month);
    for (size_t i = 0; i < company.items.size(); ++i) {
        // The quantities are divided by the shape's unitDivisor, so the unit must be taken for the
        // same month.
        data.itemUnits.push_back(unitIn(company, static_cast<int>(i), monthNumber(year, month)));
    }
    const UnusualRefillPlant plant = plantedUnusualRefills(company, year, month);
    Rounds rounds(company, shape);
    for (int d = 1; d <= lastDay; ++d) {
        generateDay(company, shape, plant, rounds, d, data.refills);
    }
    data.itemLevels = computeItemLevels(company, data);
    return data;
}

// A plant changes quantities and not who refills what, so these counts match the same days of
// generateMonth. plantedUnusualRefills calls this to choose its ingredients, so asking for the
// plant here would recurse without end.
std::vector<int> firstWeekVisits(const Company& company, int year, int month) {
    const size_t items = company.items.size();
    std::vector<int> visits(company.operators.size() * items, 0);
    std::vector<Refill> refills;
    const UnusualRefillPlant nothingPlanted;
    const MonthShape shape = shapeOf(company, year, month);
    Rounds rounds(company, shape);
    for (int d = 1; d <= kFirstWeekDays; ++d) {
        generateDay(company, shape, nothingPlanted, rounds, d, refills);
    }
    for (const Refill& r : refills) {
        ++visits[static_cast<size_t>(r.operatorIndex) * items + static_cast<size_t>(r.item)];
    }
    return visits;
}

std::vector<double> expectedWeeklyVisits(const Company& company) {
    const size_t items = company.items.size();
    const size_t operators = company.operators.size();
    // Each machine's refills of each ingredient in a week, all operators together.
    std::vector<double> visits(operators * items, 0.0);
    std::vector<double> fleet(items, 0.0);
    for (const Machine& machine : company.machines) {
        // An ordinary week: five working days and a weekend.
        const double perWeek = 5 * visitChance(machine.interval, dayWeight(DayKind::working)) +
                               visitChance(machine.interval, dayWeight(DayKind::saturday)) +
                               visitChance(machine.interval, dayWeight(DayKind::sundayOrHoliday));
        for (const int item : company.machineTypes[machine.type].items) {
            const double refills = perWeek * company.items[item].refillProbability;
            visits[machine.operatorIndex * items + item] += refills * (1.0 - kSubstituteShare);
            fleet[item] += refills;
        }
    }
    // A substitute is drawn among all operators, the machine's own included.
    for (size_t op = 0; op < operators; ++op) {
        for (size_t item = 0; item < items; ++item) {
            visits[op * items + item] += fleet[item] * kSubstituteShare / static_cast<double>(operators);
        }
    }
    return visits;
}

}  // namespace demo
