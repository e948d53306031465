#include "features/consumption/views/machine_type_view.h"

#include "core/services/csv_export_service.h"
#include "features/consumption/grids/type_week_grid.h"

#include <QCoreApplication>

CsvTable machineTypeTable(const MonthlyMachineBreakdown& breakdown) {
    CsvTable table{{QStringLiteral("Item"), QStringLiteral("Machine Type"), QStringLiteral("Week"),
                    QStringLiteral("Serial Number"), QStringLiteral("Client"), QStringLiteral("Location"),
                    QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Visits"),
                    QStringLiteral("Status")}};
    for (const ItemMachineBreakdown& item : breakdown.items()) {
        for (const MachineTypeBreakdown& type : item.machine_types()) {
            for (const WeekMachineBreakdown& week : type.weeks()) {
                for (const MachineDetail& machine : week.machines()) {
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
    return {machineTypeTable(breakdown), {text, text, text, text, text, text, number, text, number, text}};
}

QString MachineTypeSource::typeCount(std::size_t count) {
    return QStringLiteral(" · %1 type%2").arg(count).arg(count >= 2 ? QStringLiteral("s") : QString());
}

QString MachineTypeSource::title() const {
    return QCoreApplication::translate("ByMachineTypeContent", "Analysis by Machine Type");
}

IngredientEntry MachineTypeSource::entryOf(const ItemMachineBreakdown& item) const {
    return {item.item_name(),   item.quantity(), item.unit(),
            item.visit_count(), item.status(),   typeCount(item.machine_types().size())};
}

MachineTypeSource::GridOf MachineTypeSource::gridOf() const {
    return &buildTypeWeekGrid;
}

MachineTypeState::MachineTypeState(QObject* parent)
    : AnalysisViewState(std::make_unique<MachineTypeSource>(), parent) {}

MachineTypeState::MachineTypeState(AnalysisServices& services, QObject* parent)
    : AnalysisViewState(std::make_unique<MachineTypeSource>(), services, parent) {}
