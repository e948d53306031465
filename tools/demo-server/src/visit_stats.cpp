/*
 * Summarises a group's per-visit quantities into figures and thresholds, against which levelOf
 * then grades a single visit.
 */
#include "visit_stats.h"

#include <algorithm>
#include <cmath>

namespace demo {

double round2(double value) {
    return std::round(value * 100.0) / 100.0;
}

VisitStats computeVisitStats(std::vector<double>& perVisit) {
    VisitStats s;
    if (perVisit.empty()) {
        return s;
    }
    const double n = static_cast<double>(perVisit.size());
    double sum = 0;
    for (const double v : perVisit) {
        sum += v;
    }
    const double mean = sum / n;
    double squares = 0;
    for (const double v : perVisit) {
        squares += (v - mean) * (v - mean);
    }
    // Divides by n rather than n - 1, so a single value gives 0.
    const double sd = std::sqrt(squares / n);
    const size_t mid = perVisit.size() / 2;
    std::nth_element(perVisit.begin(), perVisit.begin() + static_cast<std::ptrdiff_t>(mid), perVisit.end());
    double median = perVisit[mid];
    // Everything before mid is no larger than the element there but unsorted, so its maximum is
    // the other middle value: 4, 1, 3, 2 gives 3 and 2, median 2.5.
    if (perVisit.size() % 2 == 0) {
        median = (median +
                  *std::max_element(perVisit.begin(), perVisit.begin() + static_cast<std::ptrdiff_t>(mid))) /
                 2;
    }
    // With mean 10 and sd 0.2 the spread is 0.5, giving thresholds 11 and 11.5, while stdDev still
    // reports 0.2.
    const double spread = std::max(sd, 0.05 * mean);
    s.mean = round2(mean);
    s.median = round2(median);
    s.stdDev = round2(sd);
    s.thresholdElevated = round2(mean + 2 * spread);
    s.thresholdCritical = round2(mean + 3 * spread);
    return s;
}

Level levelOf(double perVisit, const VisitStats& stats) {
    // An empty group has zero thresholds, which would otherwise grade a visit of 0 or more as
    // critical.
    if (stats.thresholdElevated <= 0) {
        return Level::normal;
    }
    if (perVisit >= stats.thresholdCritical) {
        return Level::critical;
    }
    if (perVisit >= stats.thresholdElevated) {
        return Level::elevated;
    }
    return Level::normal;
}

}  // namespace demo
