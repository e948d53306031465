/*
 * Turns one item's week-by-week operator figures into the rows and totals of a week grid. The
 * figures arrive as weeks that hold operators; buildOperatorWeekGrid regroups them by operator
 * through two hash tables, sorts the operators by name, formats one row for each and hands the
 * result to buildWeekGrid for drawing. The list from operatorWeekColumns fixes the column order
 * that the row figures and the weekly totals both follow.
 */
#include "features/consumption/grids/operator_week_grid.h"

#include "core/utils/quantity_formatter.h"

#include <QHash>
#include <QSet>
#include <algorithm>

std::vector<std::int64_t> operatorWeekColumns(const ItemOperatorBreakdown& item) {
    std::vector<std::int64_t> weeks;
    weeks.reserve(item.weeks().size());
    for (const WeekOperatorBreakdown& week : item.weeks()) {
        weeks.push_back(week.week());
    }
    return sortedWeeks(std::move(weeks));
}

std::size_t distinctOperatorCount(const ItemOperatorBreakdown& item) {
    // Only ids are compared: an operator met in three weeks counts once, and two operators who
    // share a name count as two.
    QSet<QString> ids;
    for (const WeekOperatorBreakdown& week : item.weeks()) {
        for (const OperatorComparison& comparison : week.operators()) {
            ids.insert(comparison.operator_id());
        }
    }
    return static_cast<std::size_t>(ids.size());
}

GridTable buildOperatorWeekGrid(const ItemOperatorBreakdown& item, const std::optional<ChosenCell>& chosen,
                                const AnalysisGridTexts& texts) {
    const std::vector<std::int64_t> weeks = operatorWeekColumns(item);
    if (weeks.empty()) {
        return {};
    }
    // Ids in the order they first appear, each with its latest name; (id, week) → the figures, a
    // later entry of the same pair replacing an earlier one.
    struct Operator {
        QString id;
        QString name;
    };
    std::vector<Operator> operators;
    QHash<QString, std::size_t> positions;
    QHash<std::pair<QString, std::int64_t>, const OperatorComparison*> cells;
    for (const WeekOperatorBreakdown& week : item.weeks()) {
        for (const OperatorComparison& comparison : week.operators()) {
            const auto found = positions.constFind(comparison.operator_id());
            if (found == positions.cend()) {
                // The size is read before push_back, so it is the index the new entry is about to
                // get: 0 for the first operator, 1 for the second.
                positions.insert(comparison.operator_id(), operators.size());
                operators.push_back({comparison.operator_id(), comparison.operator_name()});
            } else {
                operators[*found].name = comparison.operator_name();
            }
            cells.insert({comparison.operator_id(), week.week()}, &comparison);
        }
    }
    // QString's ordering compares UTF-16 code units: upper case before lower case, no locale.
    std::stable_sort(operators.begin(), operators.end(),
                     [](const Operator& a, const Operator& b) { return a.name < b.name; });

    std::vector<WeekGridRow> rows;
    rows.reserve(operators.size());
    for (const Operator& op : operators) {
        WeekGridRow row{op.id, op.name, StatusLevel::normal, {}, {}, {}};
        double quantity = 0.0;
        std::int64_t visits = 0;
        for (const std::int64_t week : weeks) {
            const OperatorComparison* comparison = cells.value({op.id, week});
            if (!comparison) {
                // The empty slot keeps figures in step with weeks: buildWeekGrid reads them by
                // column index, so leaving it out would move later figures under the wrong week.
                row.figures.emplace_back(std::nullopt);
                continue;
            }
            quantity += comparison->quantity();
            visits += comparison->visit_count();
            // This yields the worst level as long as the values of StatusLevel rise from normal
            // through elevated to critical.
            row.level = std::max(row.level, statusLevelOf(comparison->status()));
            row.figures.emplace_back(WeekFigure{
                formatQuantityString(comparison->unit(), comparison->quantity()), comparison->status()});
        }
        row.total = formatQuantityString(item.unit(), quantity);
        row.visits = QString::number(visits);
        rows.push_back(std::move(row));
    }

    WeekGridTotals totals{
        {}, formatQuantityString(item.unit(), item.quantity()), QString::number(item.visit_count())};
    for (const std::int64_t number : weeks) {
        const auto& itemWeeks = item.weeks();
        // A match is certain, as the numbers in weeks were taken from this same list, so the
        // result is dereferenced directly.
        const auto week = std::find_if(itemWeeks.begin(), itemWeeks.end(),
                                       [&](const WeekOperatorBreakdown& w) { return w.week() == number; });
        totals.weeks.push_back(formatQuantityString(week->unit(), week->quantity()));
    }
    return buildWeekGrid(weeks, rows, totals, chosen, texts);
}
