#include "features/consumption/grids/machines_drill_down.h"

#include "core/utils/quantity_formatter.h"

#include <algorithm>

namespace {

MachinesDrillDown drillDownOf(const QString& title, const WeekMachineBreakdown& week,
                              const QString& visitsWord, const std::vector<MachineCard>& machines) {
    MachinesDrillDown drill;
    drill.title = title;
    drill.details = formatQuantityString(week.unit(), week.quantity()) + QStringLiteral(" · ") +
                    QString::number(week.machines().size()) + QStringLiteral(" mach. · ") +
                    QString::number(week.visit_count()) + u' ' + visitsWord;
    if (week.stats()) {
        drill.chips = buildThresholdChips(week.stats()->threshold_elevated(),
                                          week.stats()->threshold_critical(), week.unit());
    }
    drill.machines = machines;
    return drill;
}

}  // namespace

std::optional<MachinesDrillDown> buildMachinesDrillDown(const ItemMachineBreakdown& item,
                                                        const ChosenCell& chosen, const QString& weekPrefix,
                                                        const QString& visitsWord) {
    const auto& types = item.machine_types();
    const auto type = std::find_if(types.begin(), types.end(), [&](const MachineTypeBreakdown& t) {
        return t.machine_type() == chosen.row;
    });
    if (type == types.end()) {
        return std::nullopt;
    }
    const auto& weeks = type->weeks();
    const auto week = std::find_if(weeks.begin(), weeks.end(),
                                   [&](const WeekMachineBreakdown& w) { return w.week() == chosen.week; });
    if (week == weeks.end()) {
        return std::nullopt;
    }
    std::vector<MachineCard> machines;
    machines.reserve(week->machines().size());
    for (const MachineDetail& machine : week->machines()) {
        machines.push_back({machine.serial_number(),
                            machine.client_name() + QStringLiteral(" · ") + machine.location_name(),
                            formatQuantityString(machine.unit(), machine.quantity()),
                            QString::number(machine.visit_count()) + QStringLiteral(" vis"),
                            hasAnomaly(machine.status()) ? buildStatusDots(machine.status()) : StatusDots{}});
    }
    return drillDownOf(
        type->machine_type() + QStringLiteral(" · ") + weekPrefix + QString::number(chosen.week), *week,
        visitsWord, machines);
}
