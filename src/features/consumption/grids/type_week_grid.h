#pragma once

#include "features/consumption/grids/week_grid.h"
#include "services/documents/machine_breakdown.h"

#include <cstdint>
#include <optional>
#include <vector>

// The weeks of all the item's machine types, each once, ascending.
std::vector<std::int64_t> typeWeekColumns(const ItemMachineBreakdown& item);

// The figures the grid shows for a machine type's week: the document's last entry of that pair, as
// two machine types may share a name (both their rows then show it). None when there is no entry.
const WeekMachineBreakdown* shownTypeWeek(const ItemMachineBreakdown& item, const QString& machineType,
                                          std::int64_t week);

// Machine types against weeks for one ingredient: the header, a row per machine type in the
// document's order with its marker, figures and own totals, and the weeks' sums. Empty when the item
// has no week at all. The chosen cell's figure is drawn in the primary colour and its row highlighted.
GridTable buildTypeWeekGrid(const ItemMachineBreakdown& item, const std::optional<ChosenCell>& chosen,
                            const AnalysisGridTexts& texts);
