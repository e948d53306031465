#pragma once

#include <cstdint>
#include <vector>

#include "company.h"

namespace demo {

enum class FillDirection { under, over };

// One operator filling one ingredient by a factor of what the machines would otherwise get.
struct PlantedFill {
    int operatorIndex = -1;
    int item = -1;
    double factor = 1.0;

    FillDirection direction() const { return factor < 1.0 ? FillDirection::under : FillDirection::over; }
};

// The refills the demo plants so that each month has a few that stand out from their operator's own
// history: one operator under-fills an ingredient by a third and another over-fills one by half, for
// that month only, and a steady operator always fills one ingredient a quarter more than the others
// (unusual against the other operators, never against their own history).
struct UnusualRefillPlant {
    static constexpr double kUnderFactor = 0.67;
    static constexpr double kOverFactor = 1.5;
    static constexpr double kSteadyFactor = 1.25;
    // Fewest expected refills a week of a planted ingredient by its operator: a month holds four
    // weeks, and the current month should show the plant from its first week or so.
    static constexpr double kMinWeeklyVisits = 6.0;
    // Fewest visits of an ingredient in a month for the view to weigh it.
    static constexpr int kMinVisits = 5;

    PlantedFill under;
    PlantedFill over;
    PlantedFill steady;
    // Per operator, the ingredients it may be planted on (bit i: item i). No leaking machine
    // over-dispenses them: their history holds a planted month in three already, and the seasons'
    // thin months are noisy enough, for a leak to hide the next plant in it.
    std::vector<uint32_t> plantableItems;

    // The factor applied to a refill of the ingredient by the operator (1 when nothing is planted).
    double factorFor(int operatorIndex, int item) const;
    bool keepsSteady(int operatorIndex, int item) const;
};

// The plant of a month, fixed by the company's seed, the year and the month. The operators taking
// turns at under- and over-filling are the ones with at least two ingredients refilled often
// enough (the steady one aside); each keeps its ingredients alternately for one direction or the
// other, and the two directions go round them half a turn apart, so that an ingredient is planted
// far enough apart for its operator's history to stay usual. Of the operator's ingredients for
// the direction, the one refilled most in the month's first seven days is planted, so that the
// current month shows it early.
UnusualRefillPlant plantedUnusualRefills(const Company& company, int year, int month);

}  // namespace demo
