#include "features/consumption/grids/type_week_grid.h"

#include "core/utils/quantity_formatter.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int kBold = 700;
constexpr int kSemiBold = 600;

GridCell figure(const QString& text, int weight = 400) {
    return GridCell{text, weight, true, FigureColorRole::defaultText, {}, false};
}

}  // namespace

std::vector<std::int64_t> typeWeekColumns(const ItemMachineBreakdown& item) {
    std::vector<std::int64_t> weeks;
    for (const MachineTypeBreakdown& type : item.machine_types()) {
        for (const WeekMachineBreakdown& week : type.weeks()) {
            weeks.push_back(week.week());
        }
    }
    std::sort(weeks.begin(), weeks.end());
    weeks.erase(std::unique(weeks.begin(), weeks.end()), weeks.end());
    return weeks;
}

GridTable buildTypeWeekGrid(const ItemMachineBreakdown& item, const std::optional<ChosenCell>& chosen,
                            const AnalysisGridTexts& texts) {
    const std::vector<std::int64_t> weeks = typeWeekColumns(item);
    GridTable grid;
    if (weeks.empty()) {
        return grid;
    }
    // (machine type, week) → its figures; a later entry of the same pair replaces an earlier one.
    QHash<std::pair<QString, std::int64_t>, const WeekMachineBreakdown*> cells;
    for (const MachineTypeBreakdown& type : item.machine_types()) {
        for (const WeekMachineBreakdown& week : type.weeks()) {
            cells.insert({type.machine_type(), week.week()}, &week);
        }
    }
    grid.minimumWidth = 100 + 70 * (static_cast<int>(weeks.size()) + 2);

    GridRow header{{GridCell{QString(), kBold, false, {}, {}, false}}, GridRowShade::header, false};
    for (const std::int64_t week : weeks) {
        header.cells.push_back(figure(texts.weekPrefix + QString::number(week), kBold));
    }
    header.cells.push_back(figure(texts.total, kBold));
    header.cells.push_back(figure(texts.visits, kBold));
    grid.rows.push_back(std::move(header));

    for (const MachineTypeBreakdown& type : item.machine_types()) {
        const bool rowChosen = chosen && chosen->row == type.machine_type();
        GridRow row{{GridCell{type.machine_type(), kSemiBold, false, FigureColorRole::defaultText,
                              buildStatusDots(rowStatusLevel(type.weeks())), false}},
                    GridRowShade::none,
                    rowChosen};
        for (const std::int64_t week : weeks) {
            const WeekMachineBreakdown* figures = cells.value({type.machine_type(), week});
            if (!figures) {
                row.cells.push_back(figure(QString()));
                continue;
            }
            const FigureStyle style = figureStyle(figures->status(), rowChosen && chosen->week == week);
            GridCell cell =
                figure(formatQuantityString(figures->unit(), figures->quantity()), style.fontWeight);
            cell.colorRole = style.colorRole;
            cell.clickable = true;
            row.cells.push_back(std::move(cell));
        }
        row.cells.push_back(figure(formatQuantityString(type.unit(), type.quantity()), kSemiBold));
        row.cells.push_back(figure(QString::number(type.visit_count()), kSemiBold));
        grid.rows.push_back(std::move(row));
    }

    GridRow totals{{GridCell{texts.total, kBold, false, {}, {}, false}}, GridRowShade::total, false};
    for (const std::int64_t week : weeks) {
        double quantity = 0.0;
        std::int64_t visits = 0;
        for (const MachineTypeBreakdown& type : item.machine_types()) {
            if (const WeekMachineBreakdown* figures = cells.value({type.machine_type(), week})) {
                quantity += figures->quantity();
                visits += figures->visit_count();
            }
        }
        totals.cells.push_back(
            figure(visits == 0 ? QString() : formatQuantityString(item.unit(), quantity), kBold));
    }
    totals.cells.push_back(figure(formatQuantityString(item.unit(), item.quantity()), kBold));
    totals.cells.push_back(figure(QString::number(item.visit_count()), kBold));
    grid.rows.push_back(std::move(totals));
    return grid;
}
