/*
 * Turns one item's figures by machine type into the rows and totals of a week grid.
 * typeWeekColumns gathers the columns, a hash table finds the figures of each type and week, and
 * buildWeekGrid draws the result. Type names serve as row keys and may repeat, so shownTypeWeek,
 * the table and the weekly sums all settle on the last entry for a pair.
 */
#include "features/consumption/grids/type_week_grid.h"

#include "core/utils/quantity_formatter.h"

#include <QHash>
#include <QSet>

std::vector<std::int64_t> typeWeekColumns(const ItemMachineBreakdown& item) {
    std::vector<std::int64_t> weeks;
    for (const MachineTypeBreakdown& type : item.machine_types()) {
        for (const WeekMachineBreakdown& week : type.weeks()) {
            // A week listed under several types is collected once for each; sortedWeeks drops the
            // repeats afterwards.
            weeks.push_back(week.week());
        }
    }
    return sortedWeeks(std::move(weeks));
}

const WeekMachineBreakdown* shownTypeWeek(const ItemMachineBreakdown& item, const QString& machineType,
                                          std::int64_t week) {
    const WeekMachineBreakdown* shown = nullptr;
    for (const MachineTypeBreakdown& type : item.machine_types()) {
        if (type.machine_type() != machineType) {
            continue;
        }
        for (const WeekMachineBreakdown& entry : type.weeks()) {
            if (entry.week() == week) {
                // The search goes on after a match so that the last entry wins, the same one that
                // the insertions in buildTypeWeekGrid leave in its table.
                shown = &entry;
            }
        }
    }
    return shown;
}

GridTable buildTypeWeekGrid(const ItemMachineBreakdown& item, const std::optional<ChosenCell>& chosen,
                            const AnalysisGridTexts& texts) {
    const std::vector<std::int64_t> weeks = typeWeekColumns(item);
    if (weeks.empty()) {
        return {};
    }
    // (machine type, week) → its figures; a later entry of the same pair replaces an earlier one.
    QHash<std::pair<QString, std::int64_t>, const WeekMachineBreakdown*> cells;
    for (const MachineTypeBreakdown& type : item.machine_types()) {
        for (const WeekMachineBreakdown& week : type.weeks()) {
            cells.insert({type.machine_type(), week.week()}, &week);
        }
    }

    std::vector<WeekGridRow> rows;
    rows.reserve(item.machine_types().size());
    for (const MachineTypeBreakdown& type : item.machine_types()) {
        // The row's total and visits are the figures the document gives for the type, in the
        // type's unit; they are not added up from the cells.
        WeekGridRow row{type.machine_type(),
                        type.machine_type(),
                        rowStatusLevel(type.weeks()),
                        {},
                        formatQuantityString(type.unit(), type.quantity()),
                        QString::number(type.visit_count())};
        for (const std::int64_t week : weeks) {
            // For a pair that is not in the table, value() gives a null pointer, which becomes an
            // empty slot so that the row still has one entry per column.
            const WeekMachineBreakdown* figures = cells.value({type.machine_type(), week});
            row.figures.push_back(
                figures ? std::optional<WeekFigure>(WeekFigure{
                              formatQuantityString(figures->unit(), figures->quantity()), figures->status()})
                        : std::nullopt);
        }
        rows.push_back(std::move(row));
    }

    // The weeks' sums over the figures shown, in the item's unit; a week without visits stays empty.
    // Rows of twin machine types show one figure twice: it counts once.
    WeekGridTotals totals{
        {}, formatQuantityString(item.unit(), item.quantity()), QString::number(item.visit_count())};
    for (const std::int64_t week : weeks) {
        double quantity = 0.0;
        std::int64_t visits = 0;
        QSet<QString> counted;
        for (const MachineTypeBreakdown& type : item.machine_types()) {
            // With two rows named A that both show 200 and a row B with 50, the week's sum is 250,
            // not 450.
            if (counted.contains(type.machine_type())) {
                continue;
            }
            counted.insert(type.machine_type());
            if (const WeekMachineBreakdown* figures = cells.value({type.machine_type(), week})) {
                quantity += figures->quantity();
                visits += figures->visit_count();
            }
        }
        // The visits decide, not the quantity: a week whose counted visits add up to 0 gets an
        // empty text, which still fills its column.
        totals.weeks.push_back(visits == 0 ? QString() : formatQuantityString(item.unit(), quantity));
    }
    return buildWeekGrid(weeks, rows, totals, chosen, texts);
}
