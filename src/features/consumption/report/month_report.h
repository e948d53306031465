#pragma once

#include "features/consumption/grids/grid_table.h"

#include <QString>
#include <vector>

// A view's month as a printed document: a title, the date of printing, and for each ingredient in the
// panel's order its month figures and the view's table. Texts are in the active language.

struct ReportSection {
    QString itemName;
    QString quantity;  // "1.5 kg"
    QString details;   // "12 visits · avg/vis 0.1 kg · 2 types"
    // Empty when the ingredient has nothing to tabulate; `noTableText` stands in its place.
    GridTable table;
};

struct MonthReport {
    QString title;      // "Analysis by Operator — March 2025"
    QString printedOn;  // "Printed on 16 December 2026"
    QString noTableText;
    // "Page %1 / %2"
    QString pageLabel;
    std::vector<ReportSection> sections;
};
