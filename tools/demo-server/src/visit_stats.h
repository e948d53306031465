#pragma once

#include <vector>

#include "month_data.h"

namespace demo {

// The per-visit figures of a group of refills (one week, optionally one machine type) and the
// thresholds derived from them: a refill at or above mean + 2σ is elevated, at or above mean + 3σ
// critical. σ is floored at 5 % of the mean so that a uniform week does not flag ordinary noise.
struct VisitStats {
    double mean = 0;
    double median = 0;
    double stdDev = 0;
    double thresholdElevated = 0;
    double thresholdCritical = 0;
};

// perVisit is reordered.
VisitStats computeVisitStats(std::vector<double>& perVisit);
Level levelOf(double perVisit, const VisitStats& stats);
// Rounded to two decimals, as written in the documents and compared against.
double round2(double value);

}  // namespace demo
