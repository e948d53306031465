/*
 * Draws the week grid shared by the machine-type and operator views: a header, the given rows and
 * a totals row. Callers prepare the texts and put figures and weekly totals in the order of the
 * week list, as cells are matched to weeks by position alone. Marker, font weight and colour are
 * taken from the status functions.
 */
#include "features/consumption/grids/week_grid.h"

#include <algorithm>

namespace {

constexpr int kBold = 700;
constexpr int kSemiBold = 600;

}  // namespace

std::vector<std::int64_t> sortedWeeks(std::vector<std::int64_t> weeks) {
    std::sort(weeks.begin(), weeks.end());
    // unique only drops equal neighbours, so the sort has to come first: 20, 18, 20 becomes 18,
    // 20, 20 and then 18, 20.
    weeks.erase(std::unique(weeks.begin(), weeks.end()), weeks.end());
    return weeks;
}

GridTable buildWeekGrid(const std::vector<std::int64_t>& weeks, const std::vector<WeekGridRow>& rows,
                        const WeekGridTotals& totals, const std::optional<ChosenCell>& chosen,
                        const AnalysisGridTexts& texts) {
    GridTable grid;
    if (weeks.empty()) {
        return grid;
    }
    // 100 pixels for the labels, a figure column for each week, the total and the visits.
    grid.minimumWidth = 100 + kFigureColumnWidth * (static_cast<int>(weeks.size()) + 2);
    // These are the total and visits columns, which is why every row ends with those two cells.
    grid.pinnedEndColumns = 2;
    grid.weeks = weeks;

    GridRow header{
        {GridCell{QString(), kBold, false, {}, {}, false}}, GridStyle::RowShade::Header, false, {}};
    for (const std::int64_t week : weeks) {
        header.cells.push_back(figureCell(texts.weekPrefix + QString::number(week), kBold));
    }
    header.cells.push_back(figureCell(texts.total, kBold));
    header.cells.push_back(figureCell(texts.visits, kBold));
    grid.rows.push_back(std::move(header));

    for (const WeekGridRow& row : rows) {
        const bool rowChosen = chosen && chosen->row == row.key;
        GridRow drawn{{GridCell{row.label, kSemiBold, false, GridStyle::FigureColor::DefaultText,
                                buildStatusDots(row.level), false}},
                      GridStyle::RowShade::None,
                      rowChosen,
                      row.key};
        for (std::size_t column = 0; column < weeks.size(); ++column) {
            // Each row must bring at least as many figures as there are weeks; the subscript does
            // not check this.
            const std::optional<WeekFigure>& figure = row.figures[column];
            if (!figure) {
                drawn.cells.push_back(figureCell(QString()));
                continue;
            }
            // chosen is read here only if rowChosen is true, which already implies that it holds a
            // value. Other figures in the chosen row keep the style of their status.
            const FigureStyle style = figureStyle(figure->status, rowChosen && chosen->week == weeks[column]);
            GridCell cell = figureCell(figure->text, style.fontWeight);
            cell.colorRole = style.colorRole;
            cell.clickable = true;
            drawn.cells.push_back(std::move(cell));
        }
        drawn.cells.push_back(figureCell(row.total, kSemiBold));
        drawn.cells.push_back(figureCell(row.visits, kSemiBold));
        grid.rows.push_back(std::move(drawn));
    }

    GridRow bottom{
        {GridCell{texts.total, kBold, false, {}, {}, false}}, GridStyle::RowShade::Total, false, {}};
    // One text per week is needed here, blank ones included; a missing text would shift the total
    // and the visits to the left.
    for (const QString& week : totals.weeks) {
        bottom.cells.push_back(figureCell(week, kBold));
    }
    bottom.cells.push_back(figureCell(totals.total, kBold));
    bottom.cells.push_back(figureCell(totals.visits, kBold));
    grid.rows.push_back(std::move(bottom));
    return grid;
}
