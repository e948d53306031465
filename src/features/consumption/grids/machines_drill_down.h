#pragma once

#include "features/consumption/grids/status_presentation.h"
#include "features/consumption/grids/week_grid.h"
#include "services/documents/machine_breakdown.h"
#include "services/documents/operator_breakdown.h"

#include <QString>
#include <optional>
#include <vector>

// One machine of a drill-down, as its card shows it.
struct MachineCard {
    QString title;  // the serial number, or "type – serial" where types mix
    QString place;  // "client · location"
    QString quantity;
    QString visits;  // "3 vis"
    // Shown only for "elevated" and "critical".
    StatusDots marker;
    bool operator==(const MachineCard&) const = default;
};

// The machines behind one figure of a week grid: a heading, the week's threshold chips and a card per
// machine in the document's order.
struct MachinesDrillDown {
    QString title;    // "Espresso 2 · W14", "OP-7 · W3"
    QString details;  // "1.5 kg · 4 mach. · 12 visits"
    std::optional<ThresholdChips> chips;
    std::vector<MachineCard> machines;
};

// The words of a drill-down in the active language: the week's prefix and the lower-cased "visits".
struct DrillDownTexts {
    QString weekPrefix;
    QString visitsWord;
};

// The chosen machine type's week of the item (the first entry of that name, then the first week of that
// number); none when either is missing.
std::optional<MachinesDrillDown> buildMachinesDrillDown(const ItemMachineBreakdown& item,
                                                        const ChosenCell& chosen,
                                                        const DrillDownTexts& texts);

// The chosen operator's figures in the chosen week (the first week of that number, then the first
// entry of that id), with the week's thresholds in the week's unit; none when either is missing.
std::optional<MachinesDrillDown> buildMachinesDrillDown(const ItemOperatorBreakdown& item,
                                                        const ChosenCell& chosen,
                                                        const DrillDownTexts& texts);
