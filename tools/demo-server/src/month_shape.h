#pragma once

#include <cstdint>
#include <vector>

#include "company.h"

namespace demo {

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

MonthShape shapeOf(const Company& c, int year, int month);

// How much of a visit a machine is due on a day of the given weight (its kind's, times the month's load):
// its round comes every `interval` working days.
double visitChance(int interval, double weight);

double weightOf(int64_t dayNumber, double monthLoad);

// The event month's extra refills of an ingredient on a day its machine is not visited: as many, over
// the month, as its ordinary visits bring.
double eventShare(double chance, double refillChance);

}  // namespace demo
