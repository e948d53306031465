#include "machine_rounds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "civil_date.h"
#include "company_history.h"
#include "random.h"
#include "trade_pattern.h"

namespace demo {

namespace {

// Rounds are counted from here, so that a machine's round runs on from one month into the next
// whichever month is asked first. Months before it count back.
const int64_t kRoundsEpoch = daysFromCivil(2024, 1, 1);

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

}  // namespace

Rounds::Rounds(const Company& c, const MonthShape& shape) {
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

std::vector<int> Rounds::placeVisits(const Company& c, const MonthShape& shape,
                                     const std::vector<size_t>& served, const std::vector<double>& weights,
                                     int longest) {
    const size_t fleet = c.machines.size();
    std::vector<int> rank(fleet);
    std::vector<int> group(static_cast<size_t>(longest) + 1, 0);
    for (size_t m = 0; m < fleet; ++m) {
        rank[m] = group[static_cast<size_t>(c.machines[m].interval)]++;
    }
    const std::vector<double> since = roundsSinceEpoch(daysFromCivil(shape.year, shape.month, 1), longest);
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

void Rounds::placeRefills(const Company& c, const MonthShape& shape, const std::vector<size_t>& served,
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
                        eventDue[m * slots_ + slot] += eventShare(chance, shape.refillChance[items[slot]]);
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

}  // namespace demo
