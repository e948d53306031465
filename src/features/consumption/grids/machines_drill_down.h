#pragma once

#include "features/consumption/grids/status_presentation.h"
#include "features/consumption/grids/type_week_grid.h"
#include "features/consumption/models/machine_breakdown.h"

#include <QString>
#include <optional>
#include <vector>

// One machine of a drill-down, as its card shows it.
struct MachineCard {
    QString title;  // the serial number
    QString place;  // "client · location"
    QString quantity;
    QString visits;  // "3 vis"
    // Shown only for "elevated" and "critical".
    StatusDots marker;
    bool operator==(const MachineCard&) const = default;
};

// The machines behind one figure of a grid: a heading, the week's threshold chips and a card per
// machine in the document's order.
struct MachinesDrillDown {
    QString title;    // "Espresso 2 · W14"
    QString details;  // "1.5 kg · 4 mach. · 12 visits"
    std::optional<ThresholdChips> chips;
    std::vector<MachineCard> machines;
};

// The chosen machine type's week of the item (the first entry of that name, then the first week of that
// number); none when either is missing. `visitsWord` is the lower-cased "visits" of the language.
std::optional<MachinesDrillDown> buildMachinesDrillDown(const ItemMachineBreakdown& item,
                                                        const ChosenCell& chosen, const QString& weekPrefix,
                                                        const QString& visitsWord);
