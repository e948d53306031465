#pragma once

#include "features/consumption/grids/grid_table.h"
#include "features/consumption/models/tally.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The texts of the week-by-day grid in the active language.
struct WeekDayGridTexts {
    QStringList dayLabels;  // Monday first
    QString weekPrefix;     // "W" or "S"
    QString total;
    QString visits;
};

// Weekdays against the weeks of the month for one ingredient: a header row, seven weekday rows
// with their totals, and the weeks' own totals. `monthUnit` is the unit of the ingredient's month
// figure, used for the weekday and month sums.
GridTable buildWeekDayGrid(const std::vector<WeekBreakdown>& weeks, const QString& itemName,
                           const WeekDayGridTexts& texts, const std::optional<QString>& monthUnit);
