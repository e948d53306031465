#pragma once

#include <optional>
#include <vector>

// Estimates that one wild value cannot drag: a month of a one-off event, a month of zeros.
namespace robust {

// The median; 0 for no values.
double median(std::vector<double> values);

// The median absolute deviation from the median, scaled to the standard deviation of a normal
// distribution (× 1.4826); 0 for no values.
double spread(const std::vector<double>& values);

struct Point {
    double x;
    double y;
};

// The Theil–Sen slope: the median of the slopes of the pairs of points whose x lie at least
// `minimumGap` apart and for which `accept(i, j)` holds; none without such a pair.
template <typename Accept>
std::optional<double> theilSen(const std::vector<Point>& points, double minimumGap, Accept accept);

}  // namespace robust

template <typename Accept>
std::optional<double> robust::theilSen(const std::vector<Point>& points, double minimumGap, Accept accept) {
    std::vector<double> slopes;
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const double gap = points[j].x - points[i].x;
            if ((gap >= minimumGap || -gap >= minimumGap) && accept(i, j)) {
                slopes.push_back((points[j].y - points[i].y) / gap);
            }
        }
    }
    if (slopes.empty()) {
        return std::nullopt;
    }
    return median(std::move(slopes));
}
