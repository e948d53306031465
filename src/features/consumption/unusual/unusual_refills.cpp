#include "features/consumption/unusual/unusual_refills.h"

#include "core/utils/robust_statistics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <tuple>

namespace unusual_refills {
namespace {

// What a figure is compared with: the median of the reference figures and their spread.
struct Usual {
    double value = 0.0;
    double spread = 0.0;
};

Usual usualOf(const std::vector<double>& reference) {
    const double centre = robust::median(reference);
    std::vector<double> deviations;
    deviations.reserve(reference.size());
    for (double value : reference) {
        deviations.push_back(std::abs(value - centre));
    }
    return {centre, std::max(kMadScale * robust::median(std::move(deviations)), kSpreadFloor * centre)};
}

// The per-visit figures of one ingredient and unit in the month, sorted once: the reference of each
// of its pairs that lacks a history of its own is all of them but the pair's own figure. Its median
// and spread are read by position in O(log n) rather than gathered and selected again for every pair,
// which grew with the square of the operators (800 operators without history took seconds). The
// values picked are the ones a selection over the same figures picks, so the results are the same
// to the last bit.
class OthersOfIngredient {
public:
    explicit OthersOfIngredient(std::vector<double> values) : values_(std::move(values)) {
        std::sort(values_.begin(), values_.end());
    }

    // Fewer others than history months would be no firmer a reference: none then.
    std::optional<Usual> usualWithout(double own) const {
        if (values_.size() < static_cast<std::size_t>(kMinHistoryMonths) + 1) {
            return std::nullopt;
        }
        const std::size_t count = values_.size() - 1;
        // Any one of equal figures stands for the pair's own.
        const auto skipped =
            static_cast<std::size_t>(std::lower_bound(values_.begin(), values_.end(), own) - values_.begin());
        const auto other = [&](std::size_t index) { return values_[index < skipped ? index : index + 1]; };
        const double centre = medianOf(count, other);
        // Below the centre the deviations grow leftwards, from it rightwards: two sorted runs.
        const auto split = static_cast<std::size_t>(
            std::partition_point(values_.begin(), values_.end(), [&](double v) { return v < centre; }) -
            values_.begin());
        const std::size_t below = split > skipped ? split - 1 : split;
        const auto left = [&](std::size_t t) { return std::abs(other(below - 1 - t) - centre); };
        const auto right = [&](std::size_t t) { return std::abs(other(below + t) - centre); };
        const double deviation = medianOf(
            count, [&](std::size_t rank) { return nthOfTwoRuns(rank, below, left, count - below, right); });
        return Usual{centre, std::max(kMadScale * deviation, kSpreadFloor * centre)};
    }

private:
    // The median of `count` values given in ascending order by `nth`, as robust::median() takes it.
    template <typename Nth>
    static double medianOf(std::size_t count, const Nth& nth) {
        const double upper = nth(count / 2);
        return count % 2 == 1 ? upper : (nth(count / 2 - 1) + upper) / 2.0;
    }

    // The `rank`-th smallest (from 0) of two ascending runs together: how many of the first rank + 1
    // come from the left run, found by halving.
    template <typename Left, typename Right>
    static double nthOfTwoRuns(std::size_t rank, std::size_t leftCount, const Left& left,
                               std::size_t rightCount, const Right& right) {
        const std::size_t wanted = rank + 1;
        std::size_t low = wanted > rightCount ? wanted - rightCount : 0;
        std::size_t high = std::min(wanted, leftCount);
        while (low < high) {
            const std::size_t fromLeft = (low + high) / 2;
            if (right(wanted - fromLeft - 1) > left(fromLeft)) {
                low = fromLeft + 1;
            } else {
                high = fromLeft;
            }
        }
        const std::size_t fromRight = wanted - low;
        if (low == 0) {
            return right(fromRight - 1);
        }
        return fromRight == 0 ? left(low - 1) : std::max(left(low - 1), right(fromRight - 1));
    }

    std::vector<double> values_;
};

// The pairs of one ingredient and unit: a run of the month's pairs, which are sorted by ingredient
// and unit first.
std::vector<double> perVisitOf(std::span<const PairFigures> pairs) {
    std::vector<double> values;
    values.reserve(pairs.size());
    for (const PairFigures& pair : pairs) {
        if (const std::optional<double> perVisit = pair.perVisit()) {
            values.push_back(*perVisit);
        }
    }
    return values;
}

}  // namespace

Findings find(const MonthFigures& month, const std::array<const MonthFigures*, kHistoryMonths>& history) {
    Findings findings;
    const std::vector<PairFigures>& pairs = month.pairs();
    for (auto runStart = pairs.begin(); runStart != pairs.end();) {
        const auto runEnd = std::find_if(runStart, pairs.end(), [&](const PairFigures& pair) {
            return pair.itemName != runStart->itemName || pair.unit != runStart->unit;
        });
        const std::span<const PairFigures> ingredient(runStart, runEnd);
        // Made for the first pair that lacks a history, kept for the rest of the ingredient.
        std::optional<OthersOfIngredient> others;
        for (const PairFigures& pair : ingredient) {
            if (pair.visits < kMinVisits) {
                ++findings.pairsTooFewVisits;
                continue;
            }
            UnusualRefill refill;
            refill.pair = pair;
            refill.perVisit = *pair.perVisit();
            std::vector<double> own;
            for (std::size_t index = 0; index < history.size(); ++index) {
                const PairFigures* past =
                    history[index] ? history[index]->find(pair.operatorId, pair.itemName, pair.unit)
                                   : nullptr;
                if (std::optional<double> perVisit = past ? past->perVisit() : std::nullopt) {
                    refill.perVisitByMonth[index] = perVisit;
                    own.push_back(*perVisit);
                }
            }
            refill.perVisitByMonth.back() = refill.perVisit;

            std::optional<Usual> usual;
            if (static_cast<int>(own.size()) >= kMinHistoryMonths) {
                usual = usualOf(own);
                refill.comparedWith = ComparedWith::ownHistory;
            } else {
                if (!others) {
                    others.emplace(perVisitOf(ingredient));
                }
                usual = others->usualWithout(refill.perVisit);
                refill.comparedWith = ComparedWith::otherOperators;
            }
            // Nothing is usually refilled: no share of it can be told.
            if (!usual || usual->value <= 0.0) {
                ++findings.pairsWithoutReference;
                continue;
            }
            ++findings.pairsLookedAt;
            const double change = refill.perVisit - usual->value;
            refill.usualPerVisit = usual->value;
            refill.score = change / usual->spread;
            refill.changePercent = change / usual->value * 100.0;
            refill.direction = change < 0 ? Direction::under : Direction::over;
            if (std::abs(refill.score) >= kScoreCutOff && std::abs(change) >= kMinChange * usual->value) {
                findings.refills.push_back(std::move(refill));
            }
        }
        runStart = runEnd;
    }
    std::stable_sort(findings.refills.begin(), findings.refills.end(),
                     [](const UnusualRefill& a, const UnusualRefill& b) {
                         return std::make_tuple(-std::abs(a.score), a.pair.operatorName, a.pair.itemName) <
                                std::make_tuple(-std::abs(b.score), b.pair.operatorName, b.pair.itemName);
                     });
    return findings;
}

}  // namespace unusual_refills
