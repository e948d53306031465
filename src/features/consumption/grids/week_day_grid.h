#pragma once

#include "features/consumption/grids/grid_table.h"
#include "services/documents/tally.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Weekdays against the weeks of the month for one ingredient: a header row, seven weekday rows
// with their totals, and the weeks' own totals. `monthUnit` is the unit of the ingredient's month
// figure, used for the weekday and month sums.
// `dayLabels` start on Monday.
GridTable buildWeekDayGrid(const std::vector<WeekBreakdown>& weeks, const QString& itemName,
                           const AnalysisGridTexts& texts, const QStringList& dayLabels,
                           const std::optional<QString>& monthUnit);
