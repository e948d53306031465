#pragma once

#include "core/utils/status_level.h"
#include "features/consumption/grids/grid_table.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The week grids of the machine-type and operator views: a header of week columns, one row per
// machine type or operator with its figures and totals, and a totals row. Each view says what its
// rows hold; the drawing rules (styles, markers, the chosen cell, widths) are the same for both.

// The chosen figure of a week grid: its row's key (a machine type, an operator id) and its week.
struct ChosenCell {
    QString row;
    std::int64_t week = 0;
    bool operator==(const ChosenCell&) const = default;
};

// A figure of a row in one week: its text and the status that colours it.
struct WeekFigure {
    QString text;
    QString status;
};

struct WeekGridRow {
    // What a chosen cell names; rows sharing a key are chosen together.
    QString key;
    QString label;
    // The row's marker: the worst level among its figures.
    StatusLevel level = StatusLevel::normal;
    // One per week column; none where the row has no figure (an empty cell that ignores clicks).
    std::vector<std::optional<WeekFigure>> figures;
    QString total;
    QString visits;
};

// The bottom row: one text per week column, then the month's total and visits.
struct WeekGridTotals {
    std::vector<QString> weeks;
    QString total;
    QString visits;
};

// The weeks in ascending order, each once.
std::vector<std::int64_t> sortedWeeks(std::vector<std::int64_t> weeks);

// Empty when there is no week column. Rows are drawn in the given order.
GridTable buildWeekGrid(const std::vector<std::int64_t>& weeks, const std::vector<WeekGridRow>& rows,
                        const WeekGridTotals& totals, const std::optional<ChosenCell>& chosen,
                        const AnalysisGridTexts& texts);
