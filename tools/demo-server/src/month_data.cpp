#include "month_data.h"

#include <algorithm>
#include <cmath>

#include "civil_date.h"
#include "company_history.h"
#include "random.h"
#include "trade_pattern.h"
#include "unusual_refill_plant.h"
#include "visit_stats.h"

namespace demo {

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

int MonthData::weekIndexOfDay(int day) const {
    for (size_t w = 0; w < weeks.size(); ++w) {
        if (day <= weeks[w].lastDay) {
            return static_cast<int>(w);
        }
    }
    return static_cast<int>(weeks.size()) - 1;
}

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
// "About twice as often": what the event month multiplies its ingredients' refills by.
constexpr double kEventFactor = 2.0;

// How much of a visit a machine is due on a day of the given weight (its kind's, times the month's load):
// its round comes every `interval` working days.
double visitChance(int interval, double weight) {
    return std::min(1.0, weight / interval);
}

double weightOf(int64_t dayNumber, double monthLoad) {
    return dayWeight(dayKind(dayNumber)) * monthLoad;
}

// Rounds are counted from here, so that a machine's round runs on from one month into the next
// whichever month is asked first. Months before it count back.
const int64_t kRoundsEpoch = daysFromCivil(2024, 1, 1);

int64_t roundToStep(double milli, int64_t step) {
    const int64_t steps = std::max<int64_t>(1, std::llround(milli / static_cast<double>(step)));
    return steps * step;
}

// A worn seal or a mis-set dose: for one machine-week, one ingredient is over-dispensed.
struct Leak {
    int item = -1;
    double factor = 1.0;
};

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

// What the month's trade and the company's history make of its days, worked out once a month.
struct MonthShape {
    int year = 0;
    int month = 0;
    double load = 1.0;
    // Per item: the chance of a refill on a visit, and the divisor into the month's unit.
    std::vector<double> refillChance;
    std::vector<int64_t> unitDivisor;
    bool lostClientGone = false;
    bool event = false;
};

MonthShape shapeOf(const Company& c, int year, int month) {
    MonthShape shape;
    shape.year = year;
    shape.month = month;
    shape.load = monthLoad(year, month);
    const int64_t number = monthNumber(year, month);
    const CompanyHistory& h = c.history;
    for (size_t i = 0; i < c.items.size(); ++i) {
        const Item& item = c.items[i];
        const bool introduced = static_cast<int>(i) != h.lateItem || number >= h.lateFrom;
        shape.refillChance.push_back(
            introduced ? std::min(1.0, item.refillProbability * itemSeason(item, month)) : 0.0);
        shape.unitDivisor.push_back(unitDivisor(c, static_cast<int>(i), number));
    }
    shape.lostClientGone = number >= h.lostFrom;
    shape.event = number == h.eventMonth;
    return shape;
}

// The visit chances of the days from kRoundsEpoch up to the day, summed for each interval up to
// `longest` (the index); negative before the epoch.
std::vector<double> roundsSinceEpoch(int64_t day, int longest) {
    std::vector<double> rounds(static_cast<size_t>(longest) + 1, 0.0);
    const int64_t from = std::min(day, kRoundsEpoch);
    const int64_t to = std::max(day, kRoundsEpoch);
    const double sign = day >= kRoundsEpoch ? 1.0 : -1.0;
    Date date = civilFromDays(from);
    double load = monthLoad(date.year, date.month);
    for (int64_t d = from; d < to; ++d) {
        const Date now = civilFromDays(d);
        if (now.month != date.month) {
            date = now;
            load = monthLoad(date.year, date.month);
        }
        const double weight = weightOf(d, load);
        for (int interval = 1; interval <= longest; ++interval) {
            rounds[interval] += sign * visitChance(interval, weight);
        }
    }
    return rounds;
}

// The event month's extra refills of an ingredient on a day its machine is not visited: as many, over
// the month, as its ordinary visits bring.
double eventShare(double chance, double refillChance) {
    return chance < 1.0 ? std::min(1.0, (kEventFactor - 1.0) * chance * refillChance / (1.0 - chance)) : 0.0;
}

// Systematic sampling along a run of machines, each due a share that adds up to some number over the
// month: a machine gets the whole part of it, and one more where the running sum of the fractions
// (from a seeded offset) passes a whole number. Every stretch of the run then gets what it is due to
// within one, and each machine its one more as often as its fraction says.
class Spread {
public:
    // The phases a share may start the month at to bring what the run gives it, passing a whole number
    // once per unit added.
    struct Range {
        double lo;
        double hi;
    };

    explicit Spread(double offset) : sum_(offset) {}

    Range next(double due) {
        const double fraction = due - std::floor(due);
        const double before = sum_;
        sum_ += fraction;
        // Off the edges, so that adding the share a day or a visit at a time rounds the same way.
        constexpr double kEdge = 0.05;
        if (std::floor(sum_) > std::floor(before)) {
            return {1.0 - fraction + kEdge * fraction, 1.0 - kEdge * fraction};
        }
        return {kEdge * (1.0 - fraction), (1.0 - kEdge) * (1.0 - fraction)};
    }

private:
    double sum_;
};

// Route operators visit each machine on a regular round and refill what was used, so that a month's
// visits and refills follow the calendar closely instead of scattering like independent draws; a small
// fleet's months would otherwise carry more noise than the trade has shape. Each machine carries a
// phase that every day advances by its visit chance and brings a visit each time it passes a whole
// number; each of its ingredients, likewise, a share of a refill at every visit.
//
// The machines on one interval keep a round together, their phases spread evenly over it, and run on
// from month to month. Each month the visits are spread along the machines by type and interval, so
// that every type's visits are what the calendar makes to within one: a machine keeps its place in the
// round unless the month gives it a visit more or less than that place does, then moves the least that
// gives it. The refill shares start afresh each month (a month needs no other month's visits), spread
// along the fleet per ingredient the same way, at places fixed by the seed. All of it is planned for
// the whole month, so that the running month's days stay what they were as it goes on.
class Rounds {
public:
    Rounds(const Company& c, const MonthShape& shape) {
        for (const MachineType& type : c.machineTypes) {
            slots_ = std::max(slots_, type.items.size());
        }
        int longest = 1;
        for (const Machine& machine : c.machines) {
            longest = std::max(longest, machine.interval);
        }
        const int days = daysInMonth(shape.year, shape.month);
        std::vector<double> weights;
        for (int d = 1; d <= days; ++d) {
            weights.push_back(weightOf(daysFromCivil(shape.year, shape.month, d), shape.load));
        }
        // The machines still served, by type and interval.
        std::vector<size_t> served;
        for (size_t m = 0; m < c.machines.size(); ++m) {
            if (!shape.lostClientGone || c.machines[m].client != c.history.lostClient) {
                served.push_back(m);
            }
        }
        std::stable_sort(served.begin(), served.end(), [&c](size_t a, size_t b) {
            return std::pair(c.machines[a].type, c.machines[a].interval) <
                   std::pair(c.machines[b].type, c.machines[b].interval);
        });
        const std::vector<int> visits = placeVisits(c, shape, served, weights, longest);
        placeRefills(c, shape, served, weights, visits);
    }

    bool visitDue(int machine, double chance) { return advance(visit_[machine], chance); }
    // The slot is the ingredient's place in the machine type's list.
    bool refillDue(int machine, size_t slot, double share) {
        return advance(refill_[machine * slots_ + slot], share);
    }
    bool extraDue(int machine, size_t slot, double share) {
        return advance(extra_[machine * slots_ + slot], share);
    }

private:
    static bool advance(double& phase, double step) {
        phase += step;
        if (phase < 1.0) {
            return false;
        }
        phase -= 1.0;
        return true;
    }

    // Each machine's place in its round on the month's first day; its visits over the month.
    std::vector<int> placeVisits(const Company& c, const MonthShape& shape, const std::vector<size_t>& served,
                                 const std::vector<double>& weights, int longest) {
        const size_t fleet = c.machines.size();
        std::vector<int> rank(fleet);
        std::vector<int> group(static_cast<size_t>(longest) + 1, 0);
        for (size_t m = 0; m < fleet; ++m) {
            rank[m] = group[static_cast<size_t>(c.machines[m].interval)]++;
        }
        const std::vector<double> since =
            roundsSinceEpoch(daysFromCivil(shape.year, shape.month, 1), longest);
        std::vector<double> due(static_cast<size_t>(longest) + 1, 0.0);
        for (int interval = 1; interval <= longest; ++interval) {
            for (const double weight : weights) {
                due[interval] += visitChance(interval, weight);
            }
        }
        visit_.assign(fleet, 0.0);
        std::vector<int> visits(fleet, 0);
        Spread spread(
            unitReal(hashOf({c.seed, static_cast<uint64_t>(monthNumber(shape.year, shape.month)), 0x7151})));
        for (const size_t m : served) {
            const auto interval = static_cast<size_t>(c.machines[m].interval);
            const double offset = unitReal(hashOf({c.seed, interval, 0x2007E}));
            const double phase = (rank[m] + offset) / group[interval] + since[interval];
            const Spread::Range range = spread.next(due[interval]);
            visit_[m] = std::clamp(phase - std::floor(phase), range.lo, range.hi);
            visits[m] = static_cast<int>(std::floor(visit_[m] + due[interval]));
        }
        return visits;
    }

    // Where each ingredient's refill share starts, and in the event month the share of its extra
    // refills on the days its machine is not visited.
    void placeRefills(const Company& c, const MonthShape& shape, const std::vector<size_t>& served,
                      const std::vector<double>& weights, const std::vector<int>& visits) {
        const auto month = static_cast<uint64_t>(monthNumber(shape.year, shape.month));
        refill_.assign(c.machines.size() * slots_, 0.0);
        std::vector<double> eventDue(shape.event ? refill_.size() : 0, 0.0);
        if (shape.event) {
            for (const size_t m : served) {
                const Machine& machine = c.machines[m];
                const std::vector<int>& items = c.machineTypes[machine.type].items;
                double phase = visit_[m];
                for (const double weight : weights) {
                    const double chance = visitChance(machine.interval, weight);
                    if (advance(phase, chance)) {
                        continue;
                    }
                    for (size_t slot = 0; slot < items.size(); ++slot) {
                        if (c.history.eventItems & (1u << items[slot])) {
                            eventDue[m * slots_ + slot] +=
                                eventShare(chance, shape.refillChance[items[slot]]);
                        }
                    }
                }
            }
        }
        extra_.assign(eventDue.size(), 0.0);
        std::vector<Spread> refills;
        std::vector<Spread> extras;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const uint64_t h = hashOf({c.seed, i, month, 0x5EF111});
            refills.emplace_back(unitReal(h));
            extras.emplace_back(unitReal(mix64(h)));
        }
        for (const size_t m : served) {
            const std::vector<int>& items = c.machineTypes[c.machines[m].type].items;
            for (size_t slot = 0; slot < items.size(); ++slot) {
                const auto item = static_cast<size_t>(items[slot]);
                const size_t at = m * slots_ + slot;
                const double within = unitReal(hashOf({c.seed, m, item, month, 0x57A27}));
                const auto place = [within](Spread::Range range) {
                    return range.lo + within * (range.hi - range.lo);
                };
                refill_[at] = place(refills[item].next(visits[m] * shape.refillChance[item]));
                if (shape.event) {
                    extra_[at] = place(extras[item].next(eventDue[at]));
                }
            }
        }
    }

    size_t slots_ = 0;
    std::vector<double> visit_;
    std::vector<double> refill_;
    std::vector<double> extra_;
};

struct RefillMaker {
    const Company& c;
    const MonthShape& shape;
    const UnusualRefillPlant& plant;
    const Leak leak;
    int machine;
    int day;
    std::vector<Refill>& out;

    void add(int op, int itemIndex, double factor) const {
        const Item& item = c.items[itemIndex];
        if (c.operators[op].heavyItems & (1u << itemIndex)) {
            factor *= c.operators[op].hand;
        }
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
    const size_t items = c.items.size();
    const size_t weeks = data.weeks.size();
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
        const size_t week = (keyed[begin].first >> 32) & 0xFF;
        const double perVisit = static_cast<double>(sum) / 1000.0 / static_cast<double>(end - begin);
        const Level level = levelOf(perVisit, stats[item * weeks + week]);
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
