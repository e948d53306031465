#pragma once

#include "features/consumption/grids/week_grid.h"
#include "services/documents/operator_breakdown.h"

#include <cstdint>
#include <optional>
#include <vector>

// The weeks of the item, each once, ascending.
std::vector<std::int64_t> operatorWeekColumns(const ItemOperatorBreakdown& item);

// The number of different operator ids over all the item's weeks.
std::size_t distinctOperatorCount(const ItemOperatorBreakdown& item);

// Operators against weeks for one ingredient: a row per operator id, labelled with the last name the
// document gives it, ordered by that name code unit by code unit; each row's figures, marker and the
// sums of its figures in the item's unit; then the back office's own week and month totals, which
// need not equal the rows' sums. Empty when the item has no week.
GridTable buildOperatorWeekGrid(const ItemOperatorBreakdown& item, const std::optional<ChosenCell>& chosen,
                                const AnalysisGridTexts& texts);
