#pragma once

#include <cstddef>
#include <vector>

#include "company.h"
#include "month_shape.h"

namespace demo {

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
    Rounds(const Company& c, const MonthShape& shape);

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
                                 const std::vector<double>& weights, int longest);
    // Where each ingredient's refill share starts, and in the event month the share of its extra
    // refills on the days its machine is not visited.
    void placeRefills(const Company& c, const MonthShape& shape, const std::vector<size_t>& served,
                      const std::vector<double>& weights, const std::vector<int>& visits);

    size_t slots_ = 0;
    std::vector<double> visit_;
    std::vector<double> refill_;
    std::vector<double> extra_;
};

}  // namespace demo
