/*
 * Turns the chosen cell of a week grid into the heading, chips and cards of the machines behind
 * it. Both overloads find their record first and give up with nothing if it is missing; they then
 * make the cards through `cardOf` and pass the figures as a `Heading` to `drillDownOf`, so the two
 * kinds of breakdown read alike.
 */
#include "features/consumption/grids/machines_drill_down.h"

#include "core/utils/quantity_formatter.h"
#include "features/consumption/grids/type_week_grid.h"

#include <algorithm>

namespace {

// The figures a drill-down's heading shows, from whichever record holds them.
struct Heading {
    QString title;
    double quantity = 0.0;
    // A reference, like the two below: a `Heading` is good only while the record it was filled
    // from lives, so it is built in the call that uses it and not kept.
    const std::optional<QString>& unit;
    std::size_t machineCount = 0;
    std::int64_t visits = 0;
    const std::optional<ConsumptionStats>& stats;
    // Kept apart from `unit`, since an operator's quantity has its own unit while the thresholds
    // are the week's.
    const std::optional<QString>& statsUnit;
};

MachinesDrillDown drillDownOf(const Heading& heading, const QString& visitsWord,
                              std::vector<MachineCard> machines) {
    MachinesDrillDown drill;
    drill.title = heading.title;
    drill.details = formatQuantityString(heading.unit, heading.quantity) + QStringLiteral(" · ") +
                    QString::number(heading.machineCount) + QStringLiteral(" mach. · ") +
                    QString::number(heading.visits) + u' ' + visitsWord;
    // Without stats there are no thresholds to show, and `chips` stays empty.
    if (heading.stats) {
        drill.chips = buildThresholdChips(heading.stats->threshold_elevated(),
                                          heading.stats->threshold_critical(), heading.statsUnit);
    }
    drill.machines = std::move(machines);
    return drill;
}

// The caller gives the title, because what tells machines apart differs: the serial number alone
// within one type, the type as well among an operator's machines.
MachineCard cardOf(const MachineDetail& machine, QString title) {
    return {std::move(title), machine.client_name() + QStringLiteral(" · ") + machine.location_name(),
            formatQuantityString(machine.unit(), machine.quantity()),
            QString::number(machine.visit_count()) + QStringLiteral(" vis"),
            hasAnomaly(machine.status()) ? buildStatusDots(machine.status()) : StatusDots{}};
}

// The first match in the list's order, or null. The pointer leads into the list itself, so it
// holds only while the list lives unchanged.
template <typename List, typename Matches>
auto firstOf(const List& list, Matches&& matches) -> const typename List::value_type* {
    const auto found = std::find_if(list.begin(), list.end(), std::forward<Matches>(matches));
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

std::optional<MachinesDrillDown> buildMachinesDrillDown(const ItemMachineBreakdown& item,
                                                        const ChosenCell& chosen,
                                                        const DrillDownTexts& texts) {
    // The entry whose figure was clicked, also when twin machine types share the name.
    const WeekMachineBreakdown* week = shownTypeWeek(item, chosen.row, chosen.week);
    if (!week) {
        return std::nullopt;
    }
    std::vector<MachineCard> machines;
    machines.reserve(week->machines().size());
    for (const MachineDetail& machine : week->machines()) {
        machines.push_back(cardOf(machine, machine.serial_number()));
    }
    const QString title =
        chosen.row + QStringLiteral(" · ") + texts.weekPrefix + QString::number(chosen.week);
    // Filled by position: the order must follow the fields of `Heading`, and swapping the two
    // units would still compile.
    return drillDownOf({title, week->quantity(), week->unit(), week->machines().size(), week->visit_count(),
                        week->stats(), week->unit()},
                       texts.visitsWord, std::move(machines));
}

std::optional<MachinesDrillDown> buildMachinesDrillDown(const ItemOperatorBreakdown& item,
                                                        const ChosenCell& chosen,
                                                        const DrillDownTexts& texts) {
    const WeekOperatorBreakdown* week =
        firstOf(item.weeks(), [&](const WeekOperatorBreakdown& w) { return w.week() == chosen.week; });
    if (!week) {
        return std::nullopt;
    }
    // Here `chosen.row` holds an operator id, not a text to show, so the title below takes the
    // name from the entry found.
    const OperatorComparison* op = firstOf(
        week->operators(), [&](const OperatorComparison& o) { return o.operator_id() == chosen.row; });
    if (!op) {
        return std::nullopt;
    }
    std::vector<MachineCard> machines;
    machines.reserve(op->machines().size());
    for (const OperatorMachineDetail& machine : op->machines()) {
        // An operator's machines mix types: each card names its type.
        machines.push_back(
            cardOf(machine, machine.machine_type() + QStringLiteral(" – ") + machine.serial_number()));
    }
    const QString title =
        op->operator_name() + QStringLiteral(" · ") + texts.weekPrefix + QString::number(chosen.week);
    return drillDownOf({title, op->quantity(), op->unit(), op->machines().size(), op->visit_count(),
                        week->stats(), week->unit()},
                       texts.visitsWord, std::move(machines));
}
