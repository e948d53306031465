/*
 * Finds medians by partial selection instead of a full sort, and the spread from two such medians:
 * one for the centre, one for the distances from it.
 */
#include "core/utils/robust_statistics.h"

#include <algorithm>
#include <cmath>

double robust::median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) {
        return upper;
    }
    // nth_element leaves nothing greater than `upper` in front of it, so the largest value there
    // is the other middle one: {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2.0;
}

double robust::spread(const std::vector<double>& values) {
    const double centre = median(values);
    std::vector<double> deviations;
    deviations.reserve(values.size());
    for (const double value : values) {
        deviations.push_back(std::fabs(value - centre));
    }
    return 1.4826 * median(std::move(deviations));
}
