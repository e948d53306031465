/*
 * Builds the grid of weekdays against weeks for one ingredient. A first pass over the days files
 * the ingredient's figures by week position and weekday; the rows are then filled from that table,
 * with sums at their end. The bottom row is worked out separately from the weeks' own totals.
 * Weeks keep the order they are given in, and an empty list still yields the header, the seven
 * weekday rows and the totals row.
 */
#include "features/consumption/grids/week_day_grid.h"

#include "core/utils/iso_date.h"
#include "core/utils/quantity_formatter.h"

#include <QHash>

namespace {

constexpr int kBold = 700;
constexpr int kSemiBold = 600;

}  // namespace

GridTable buildWeekDayGrid(const std::vector<WeekBreakdown>& weeks, const QString& itemName,
                           const AnalysisGridTexts& texts, const QStringList& dayLabels,
                           const std::optional<QString>& monthUnit) {
    // (week position, weekday 1..7) → the ingredient's figures of that day; a later day replaces an
    // earlier one of the same weekday.
    QHash<std::pair<std::size_t, int>, const ItemTotal*> cells;
    for (std::size_t w = 0; w < weeks.size(); ++w) {
        for (const DayBreakdown& day : weeks[w].days()) {
            const ItemTotal* total = findItemTotal(day.totals(), itemName);
            // The negated test also drops NaN. Days without a positive quantity are left out here,
            // so they neither show a figure nor replace one already filed for that weekday.
            if (!total || !(total->quantity() > 0)) {
                continue;
            }
            const std::optional<QDate> date = parseIsoDate(day.date());
            if (date) {
                // The key holds the week's position, not its number, because the rows below look
                // cells up by column index. dayOfWeek() runs from 1 for Monday to 7 for Sunday, as
                // the weekday loop does.
                cells.insert({w, date->dayOfWeek()}, total);
            }
        }
    }

    GridTable grid;
    // Five weeks need 60 pixels for the labels plus 5 + 2 = 7 figure columns, the last two for the
    // total and the visits.
    grid.minimumWidth = 60 + kFigureColumnWidth * (static_cast<int>(weeks.size()) + 2);

    GridRow header{{labelCell(QString(), kBold)}, GridStyle::RowShade::Header, false, {}};
    for (const WeekBreakdown& week : weeks) {
        header.cells.push_back(figureCell(texts.weekPrefix + QString::number(week.week()), kBold));
    }
    header.cells.push_back(figureCell(texts.total, kBold));
    header.cells.push_back(figureCell(texts.visits, kBold));
    grid.rows.push_back(std::move(header));

    for (int weekday = 1; weekday <= 7; ++weekday) {
        // Weekdays count from 1 and labels from 0, so Monday takes entry 0. When the list is too
        // short, value() gives an empty label.
        GridRow row{
            {labelCell(dayLabels.value(weekday - 1), kSemiBold)}, GridStyle::RowShade::None, false, {}};
        double quantity = 0.0;
        std::int64_t visits = 0;
        for (std::size_t w = 0; w < weeks.size(); ++w) {
            const ItemTotal* total = cells.value({w, weekday});
            row.cells.push_back(
                figureCell(total ? formatQuantityString(total->unit(), total->quantity()) : QString()));
            if (total) {
                quantity += total->quantity();
                visits += total->visit_count();
            }
        }
        // Blank cells stand in for the sums so that the row keeps as many cells as the header.
        if (visits == 0) {
            row.cells.push_back(figureCell(QString()));
            row.cells.push_back(figureCell(QString()));
        } else {
            row.cells.push_back(figureCell(formatQuantityString(monthUnit, quantity), kSemiBold));
            row.cells.push_back(figureCell(QString::number(visits), kSemiBold));
        }
        grid.rows.push_back(std::move(row));
    }

    GridRow totals{{labelCell(texts.total, kBold)}, GridStyle::RowShade::Total, false, {}};
    // These sums can differ from those of the weekday rows, which miss days with an unreadable
    // date or no positive quantity. They are written even when they are 0.
    double quantity = 0.0;
    std::int64_t visits = 0;
    for (const WeekBreakdown& week : weeks) {
        const ItemTotal* total = findItemTotal(week.totals(), itemName);
        totals.cells.push_back(
            figureCell(total ? formatQuantityString(total->unit(), total->quantity()) : QString(), kBold));
        if (total) {
            quantity += total->quantity();
            visits += total->visit_count();
        }
    }
    totals.cells.push_back(figureCell(formatQuantityString(monthUnit, quantity), kBold));
    totals.cells.push_back(figureCell(QString::number(visits), kBold));
    grid.rows.push_back(std::move(totals));
    return grid;
}
