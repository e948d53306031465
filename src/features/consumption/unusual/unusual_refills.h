#pragma once

#include "features/consumption/unusual/refill_figures.h"

#include <array>
#include <optional>
#include <vector>

// Which refills of a month are out of line: each operator's quantity per visit of an ingredient
// against that operator's own last six months (or, without enough of them, against the other
// operators of the ingredient that month), by a robust score that one odd month cannot skew.
namespace unusual_refills {

// The history months compared with the month.
inline constexpr int kHistoryMonths = 6;
// A pair needs this many months with a visit among them to be compared with its own history.
inline constexpr int kMinHistoryMonths = 3;
// The modified z-score's cut-off.
inline constexpr double kScoreCutOff = 3.5;
// The least change worth telling, as a share of the usual figure.
inline constexpr double kMinChange = 0.15;
// The spread is never under this share of the usual figure: identical months must not make every
// change infinite.
inline constexpr double kSpreadFloor = 0.05;
// Scales the median absolute deviation to a normal distribution's standard deviation.
inline constexpr double kMadScale = 1.4826;
inline constexpr int kMinVisits = 5;

enum class Direction { under, over };
enum class ComparedWith { ownHistory, otherOperators };

struct UnusualRefill {
    PairFigures pair;
    double perVisit = 0.0;
    double usualPerVisit = 0.0;
    // Signed: -33.3 for a third less than usual.
    double changePercent = 0.0;
    double score = 0.0;
    Direction direction = Direction::under;
    ComparedWith comparedWith = ComparedWith::ownHistory;
    // The six history months, oldest first, then the month: none where the pair has no visit.
    std::array<std::optional<double>, kHistoryMonths + 1> perVisitByMonth;
};

struct Findings {
    // Largest |score| first.
    std::vector<UnusualRefill> refills;
    // The pairs judged, those left out for too few visits, and those with enough visits but nothing to
    // compare with: too little history and fewer than three other operators, or a usual figure of
    // nothing.
    int pairsLookedAt = 0;
    int pairsTooFewVisits = 0;
    int pairsWithoutReference = 0;
};

// The month's figures against up to six months before it, oldest first; a null month is absent
// (not served, or not read).
Findings find(const MonthFigures& month, const std::array<const MonthFigures*, kHistoryMonths>& history);

}  // namespace unusual_refills
