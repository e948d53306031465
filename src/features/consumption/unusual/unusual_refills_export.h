#pragma once

#include "core/xlsx/typed_table.h"
#include "features/consumption/grids/grid_table.h"
#include "features/consumption/unusual/unusual_refills.h"

#include <QLocale>
#include <vector>

// The unusual refills as their exports lay them out, in rank order.

// The CSV's rows, header first: operator_id, operator_name, item_name, unit, visits, per_visit,
// usual_per_visit, change_percent, score, direction ("under", "over"), compared_with ("own_history",
// "other_operators"); reals rounded as every export rounds them.
TypedTable unusualRefillsTable(const std::vector<unusual_refills::UnusualRefill>& refills);

// The printed list, in the active language: operator, ingredient (with "vs other operators" where so
// compared, as on screen), per visit, usual, change, visits. Empty without refills.
GridTable unusualRefillsReportTable(const std::vector<unusual_refills::UnusualRefill>& refills,
                                    const QLocale& locale);
