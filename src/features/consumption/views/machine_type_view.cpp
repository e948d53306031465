/*
 * Flattens a month's breakdown by machine type into an export table, and describes the view that
 * shows the same figures on screen. machineTypeTypedTable pairs the rows of machineTypeTable with
 * a type for each column, and the source's export maker calls it on the shared document.
 * MachineTypeSource turns an ingredient into a list entry and names the function that builds its
 * grid. Both MachineTypeState constructors pass a new source and the one shared description to
 * AnalysisViewState.
 */
#include "features/consumption/views/machine_type_view.h"

#include "core/services/csv_export_service.h"
#include "features/consumption/grids/type_week_grid.h"

#include <QCoreApplication>

CsvTable machineTypeTable(const MonthlyMachineBreakdown& breakdown) {
    CsvTable table{{QStringLiteral("Item"), QStringLiteral("Machine Type"), QStringLiteral("Week"),
                    QStringLiteral("Serial Number"), QStringLiteral("Client"), QStringLiteral("Location"),
                    QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Visits"),
                    QStringLiteral("Status")}};
    // An ingredient without machine types, a type without weeks or a week without machines adds no
    // row, so an empty month leaves the header alone.
    for (const ItemMachineBreakdown& item : breakdown.items()) {
        for (const MachineTypeBreakdown& type : item.machine_types()) {
            for (const WeekMachineBreakdown& week : type.weeks()) {
                for (const MachineDetail& machine : week.machines()) {
                    // The cells must keep the header's order. Week 3 is written W3, and a machine
                    // without a unit gets an empty cell so that the columns after it stay in
                    // place.
                    table.push_back(
                        {item.item_name(), type.machine_type(), u'W' + QString::number(week.week()),
                         machine.serial_number(), machine.client_name(), machine.location_name(),
                         CsvExportService::round2(machine.quantity()), machine.unit().value_or(QString()),
                         machine.visit_count(), machine.status()});
                }
            }
        }
    }
    return table;
}

TypedTable machineTypeTypedTable(const MonthlyMachineBreakdown& breakdown) {
    using enum ColumnType;
    // One type per header cell, in the same order: ten of each, with numbers seventh (Quantity)
    // and ninth (Visits). Week is text because of its W. A column added to the table needs its
    // type at the same position here.
    return {machineTypeTable(breakdown), {text, text, text, text, text, text, number, text, number, text}};
}

QString MachineTypeSource::typeCount(std::size_t count) {
    // The s starts at 2: a count of 1 gives " · 1 type" and 2 gives " · 2 types".
    return QStringLiteral(" · %1 type%2").arg(count).arg(count >= 2 ? QStringLiteral("s") : QString());
}

IngredientEntry MachineTypeSource::entryOf(const ItemMachineBreakdown& item) const {
    return {item.item_name(),   item.quantity(), item.unit(),
            item.visit_count(), item.status(),   typeCount(item.machine_types().size())};
}

MachineTypeSource::GridOf MachineTypeSource::gridOf() const {
    return &buildTypeWeekGrid;
}

const ViewDescription& machineTypeView() {
    // Built at the first call and kept until the program ends, so the list of views can hold a
    // pointer to it.
    static const ViewDescription description{
        .name = QStringLiteral("machineType"),
        .title = QT_TRANSLATE_NOOP("Views", "Analysis by Machine Type"),
        .sidebarLabel = QT_TRANSLATE_NOOP("Views", "By Machine Type"),
        .cardSubtitle = QT_TRANSLATE_NOOP("Views", "Analysis by Machine Type"),
        .symbol = QStringLiteral("coffeeMaker"),
        .accent = QColor(0x79, 0x55, 0x48),
        .content = QStringLiteral("ByMachineTypeContent"),
        .fileNamePrefix = QStringLiteral("by_machine_type_"),
        .exports = ViewDescription::csv | ViewDescription::pdf | ViewDescription::xlsx,
        .commandName = QStringLiteral("machine-type"),
        .commandHelp = QStringLiteral("the analysis by machine type"),
        .create = ViewDescription::creating<MachineTypeState>(),
    };
    return description;
}

MachineTypeState::MachineTypeState(QObject* parent)
    : AnalysisViewState(machineTypeView(), std::make_unique<MachineTypeSource>(), parent) {}

MachineTypeState::MachineTypeState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent)
    : AnalysisViewState(machineTypeView(), std::make_unique<MachineTypeSource>(), services, chosenMonth,
                        parent) {}
