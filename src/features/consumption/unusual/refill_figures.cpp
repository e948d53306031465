/*
 * Reduces operator breakdowns to one summed figure per ingredient, unit and operator.
 * MonthFiguresBuilder gathers them through add(), and take() hands them over as a MonthFigures,
 * which sorts them so that find() can search by halves. Sorting and searching rely on the same key
 * order.
 */
#include "features/consumption/unusual/refill_figures.h"

#include "services/documents/operator_breakdown.h"

#include <algorithm>

namespace {

auto keyOf(const PairFigures& pair) {
    // A tuple of references, so comparing copies no strings; it must not outlive the pair.
    return std::tie(pair.itemName, pair.unit, pair.operatorId);
}

}  // namespace

std::optional<double> PairFigures::perVisit() const {
    return visits > 0 ? std::optional(quantity / static_cast<double>(visits)) : std::nullopt;
}

MonthFigures::MonthFigures(std::vector<PairFigures> pairs) : pairs_(std::move(pairs)) {
    std::sort(pairs_.begin(), pairs_.end(),
              [](const PairFigures& a, const PairFigures& b) { return keyOf(a) < keyOf(b); });
}

const PairFigures* MonthFigures::find(const QString& operatorId, const QString& itemName,
                                      const QString& unit) const {
    const auto key = std::tie(itemName, unit, operatorId);
    // The search stops at the first pair not below the key, which for an absent key is its
    // neighbour or the end; hence the equality check that follows.
    const auto found =
        std::lower_bound(pairs_.begin(), pairs_.end(), key,
                         [](const PairFigures& pair, const auto& k) { return keyOf(pair) < k; });
    return found != pairs_.end() && keyOf(*found) == key ? &*found : nullptr;
}

std::optional<QString> PairFigures::shownUnit() const {
    return unit.isEmpty() ? std::nullopt : std::optional(unit);
}

CommonQuantity commonQuantity(const std::optional<QString>& unit, double quantity) {
    // A missing unit becomes an empty string, which shownUnit() turns back into none.
    const QString text = unit.value_or(QString());
    if (text.compare(QStringLiteral("kg"), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("g"), quantity * 1000.0};
    }
    if (text.compare(QStringLiteral("g"), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("g"), quantity};
    }
    return {text, quantity};
}

void MonthFiguresBuilder::add(const ItemOperatorBreakdown& item) {
    for (const WeekOperatorBreakdown& week : item.weeks()) {
        for (const OperatorComparison& op : week.operators()) {
            const std::optional<QString>& unit =
                op.unit() ? op.unit() : (week.unit() ? week.unit() : item.unit());
            const CommonQuantity quantity = commonQuantity(unit, op.quantity());
            // Converting first lets 2 kg and 500 g of one operator meet in a single entry of 2500
            // g.
            PairFigures& pair = pairs_[{item.item_name(), quantity.unit, op.operator_id()}];
            // Still zero means new or nothing added so far; writing the names again is harmless,
            // as the key fixes them.
            if (pair.visits == 0 && pair.quantity == 0.0) {
                pair.operatorId = op.operator_id();
                pair.itemName = item.item_name();
                pair.unit = quantity.unit;
            }
            // The name of the operator's latest week: a renamed operator shows as now.
            pair.operatorName = op.operator_name();
            pair.quantity += quantity.quantity;
            pair.visits += op.visit_count();
        }
    }
}

MonthFigures MonthFiguresBuilder::take() {
    std::vector<PairFigures> list;
    list.reserve(pairs_.size());
    for (auto& [key, pair] : pairs_) {
        list.push_back(std::move(pair));
    }
    // The entries have been moved from, so they are dropped and the builder can start another
    // month.
    pairs_.clear();
    return MonthFigures(std::move(list));
}
