#pragma once

#include "features/consumption/grids/grid_table.h"
#include "features/consumption/models/machine_breakdown.h"

#include <cstdint>
#include <optional>
#include <vector>

// The chosen figure of a grid: a row's name (machine type, operator) and a week.
struct ChosenCell {
    QString row;
    std::int64_t week = 0;
    bool operator==(const ChosenCell&) const = default;
};

// The weeks of all the item's machine types, each once, ascending.
std::vector<std::int64_t> typeWeekColumns(const ItemMachineBreakdown& item);

// Machine types against weeks for one ingredient: the header, a row per machine type with its marker,
// figures and totals, and the weeks' totals. Empty when the item has no week at all. The chosen
// cell's figure is drawn in the primary colour and its row highlighted.
GridTable buildTypeWeekGrid(const ItemMachineBreakdown& item, const std::optional<ChosenCell>& chosen,
                            const AnalysisGridTexts& texts);
