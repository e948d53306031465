#include "trade_pattern.h"

#include <cmath>

#include "company_history.h"

namespace demo {

namespace {

constexpr double kSaturdayWeight = 0.12;
constexpr double kSundayWeight = 0.08;
constexpr double kGrowthPerMonth = 0.01;
constexpr int64_t kBaseMonth = monthNumber(2025, 3);
// January … December: the summer holidays empty the offices in August, and July and the year-end
// holidays thin them; the winter months are the busiest.
constexpr double kSeason[12] = {1.06, 1.06, 1.03, 1.0, 1.0, 1.0, 0.8, 0.5, 1.02, 1.05, 1.06, 0.8};
// ± this share at the height of winter and summer.
constexpr double kWinterSwing = 0.2;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

double dayWeight(DayKind kind) {
    switch (kind) {
        case DayKind::saturday:
            return kSaturdayWeight;
        case DayKind::sundayOrHoliday:
            return kSundayWeight;
        case DayKind::working:
            break;
    }
    return 1.0;
}

double monthLoad(int year, int month) {
    const auto sinceBase = static_cast<double>(monthNumber(year, month) - kBaseMonth);
    return kSeason[month - 1] * std::pow(1.0 + kGrowthPerMonth, sinceBase);
}

double itemSeason(const Item& item, int month) {
    if (item.categoryId != "cat-chocolate" && item.categoryId != "cat-milk") {
        return 1.0;
    }
    // Highest in mid-January, lowest in mid-July.
    return 1.0 + kWinterSwing * std::cos(2.0 * kPi * (month - 1) / 12.0);
}

}  // namespace demo
