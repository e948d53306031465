#include "features/consumption/unusual/unusual_refills.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace unusual_refills {
namespace {

double median(std::vector<double> values) {
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) {
        return upper;
    }
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2.0;
}

// What a figure is compared with: the median of the reference figures and their spread.
struct Usual {
    double value = 0.0;
    double spread = 0.0;
};

Usual usualOf(const std::vector<double>& reference) {
    const double centre = median(reference);
    std::vector<double> deviations;
    deviations.reserve(reference.size());
    for (double value : reference) {
        deviations.push_back(std::abs(value - centre));
    }
    return {centre, std::max(kMadScale * median(std::move(deviations)), kSpreadFloor * centre)};
}

// The other operators' figures per visit for the same ingredient and unit in the month.
std::vector<double> othersOf(const MonthFigures& month, const PairFigures& pair) {
    std::vector<double> others;
    for (const PairFigures& other : month.pairs()) {
        if (other.itemName == pair.itemName && other.unit == pair.unit && other.operatorId != pair.operatorId) {
            if (const std::optional<double> perVisit = other.perVisit()) {
                others.push_back(*perVisit);
            }
        }
    }
    return others;
}

}  // namespace

Findings find(const MonthFigures& month, const std::array<const MonthFigures*, kHistoryMonths>& history) {
    Findings findings;
    for (const PairFigures& pair : month.pairs()) {
        if (pair.visits < kMinVisits) {
            ++findings.pairsTooFewVisits;
            continue;
        }
        ++findings.pairsLookedAt;
        UnusualRefill refill;
        refill.pair = pair;
        refill.perVisit = *pair.perVisit();
        std::vector<double> own;
        for (std::size_t index = 0; index < history.size(); ++index) {
            const PairFigures* past =
                history[index] ? history[index]->find(pair.operatorId, pair.itemName, pair.unit) : nullptr;
            if (std::optional<double> perVisit = past ? past->perVisit() : std::nullopt) {
                refill.perVisitByMonth[index] = perVisit;
                own.push_back(*perVisit);
            }
        }
        refill.perVisitByMonth.back() = refill.perVisit;

        std::vector<double> reference;
        if (static_cast<int>(own.size()) >= kMinHistoryMonths) {
            reference = std::move(own);
            refill.comparedWith = ComparedWith::ownHistory;
        } else {
            reference = othersOf(month, pair);
            refill.comparedWith = ComparedWith::otherOperators;
            // Fewer others than history months would be no firmer a reference.
            if (static_cast<int>(reference.size()) < kMinHistoryMonths) {
                continue;
            }
        }
        const Usual usual = usualOf(reference);
        // Nothing is usually refilled: no share of it can be told.
        if (usual.value <= 0.0) {
            continue;
        }
        const double change = refill.perVisit - usual.value;
        refill.usualPerVisit = usual.value;
        refill.score = change / usual.spread;
        refill.changePercent = change / usual.value * 100.0;
        refill.direction = change < 0 ? Direction::under : Direction::over;
        if (std::abs(refill.score) >= kScoreCutOff && std::abs(change) >= kMinChange * usual.value) {
            findings.refills.push_back(std::move(refill));
        }
    }
    std::stable_sort(findings.refills.begin(), findings.refills.end(),
                     [](const UnusualRefill& a, const UnusualRefill& b) {
                         return std::make_tuple(-std::abs(a.score), a.pair.operatorName, a.pair.itemName) <
                                std::make_tuple(-std::abs(b.score), b.pair.operatorName, b.pair.itemName);
                     });
    return findings;
}

}  // namespace unusual_refills
