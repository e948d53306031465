/*
 * Flattens a month's breakdown by operator into an export table, and describes the view that shows
 * the same figures on screen. The table mixes two kinds of row, an operator's own figures and
 * those of the machines under it, told apart by the Machine Type column. OperatorSource gives the
 * ingredient list its entries and the chosen ingredient its grid, and its export maker wraps the
 * table with column types. Both OperatorState constructors pass a new source and the one shared
 * description to AnalysisViewState.
 */
#include "features/consumption/views/operator_view.h"

#include "core/services/csv_export_service.h"
#include "features/consumption/grids/operator_week_grid.h"
#include "features/consumption/states/analysis_services.h"

#include <QCoreApplication>

CsvTable operatorTable(const MonthlyOperatorBreakdown& breakdown) {
    CsvTable table{{QStringLiteral("Item"), QStringLiteral("Week"), QStringLiteral("Operator"),
                    QStringLiteral("Machine Type"), QStringLiteral("Serial Number"), QStringLiteral("Client"),
                    QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Visits"),
                    QStringLiteral("Qty/Visit"), QStringLiteral("Status")}};
    // Stands in the Machine Type column of an operator's row. Whoever sums Quantity or Visits has
    // to choose between these rows and the machine rows, or the same refills count twice.
    const QString total = QStringLiteral("TOTAL");
    for (const ItemOperatorBreakdown& item : breakdown.items()) {
        for (const WeekOperatorBreakdown& week : item.weeks()) {
            const QString weekLabel = u'W' + QString::number(week.week());
            for (const OperatorComparison& op : week.operators()) {
                // The figures come from the document as they are, not from adding up the machines
                // below. Serial number and client stay empty because the row belongs to no single
                // machine.
                table.push_back({item.item_name(), weekLabel, op.operator_name(), total, QString(), QString(),
                                 CsvExportService::round2(op.quantity()), op.unit().value_or(QString()),
                                 op.visit_count(), CsvExportService::round2(op.quantity_per_visit()),
                                 op.status()});
                for (const OperatorMachineDetail& machine : op.machines()) {
                    // Qty/Visit is given for the operator alone. The empty cell in its place keeps
                    // Status in the eleventh column.
                    table.push_back({item.item_name(), weekLabel, op.operator_name(), machine.machine_type(),
                                     machine.serial_number(), machine.client_name(),
                                     CsvExportService::round2(machine.quantity()),
                                     machine.unit().value_or(QString()), machine.visit_count(), QString(),
                                     machine.status()});
                }
            }
        }
    }
    return table;
}

TypedTable operatorTypedTable(const MonthlyOperatorBreakdown& breakdown) {
    using enum ColumnType;
    // Eleven types for the eleven header cells, in the same order: numbers are seventh (Quantity),
    // ninth (Visits) and tenth (Qty/Visit). The two lists have to change together.
    return {operatorTable(breakdown),
            {text, text, text, text, text, text, number, text, number, number, text}};
}

QString OperatorSource::operatorCount(std::size_t count) {
    // The abbreviation serves singular and plural alike: 1 gives " · 1 op." and 3 gives " · 3
    // op.".
    return QStringLiteral(" · %1 op.").arg(count);
}

IngredientEntry OperatorSource::entryOf(const ItemOperatorBreakdown& item) const {
    // gridOf tests this same count, so an entry that reads " · 0 op." is also one with an empty
    // grid.
    return {item.item_name(),   item.quantity(), item.unit(),
            item.visit_count(), item.status(),   operatorCount(distinctOperatorCount(item))};
}

OperatorSource::GridOf OperatorSource::gridOf() const {
    // Nothing is captured: the ingredient, the chosen cell and the texts arrive with each call, so
    // the function doesn't depend on this source staying alive.
    return [](const ItemOperatorBreakdown& item, const std::optional<ChosenCell>& chosen,
              const AnalysisGridTexts& texts) {
        return distinctOperatorCount(item) == 0 ? GridTable{} : buildOperatorWeekGrid(item, chosen, texts);
    };
}

const ViewDescription& operatorView() {
    // Built once, at the first call. The list of views and the states refer to this one object.
    static const ViewDescription description{
        .name = QStringLiteral("operator"),
        .title = QT_TRANSLATE_NOOP("Views", "Analysis by Operator"),
        .sidebarLabel = QT_TRANSLATE_NOOP("Views", "By Operator"),
        .cardSubtitle = QT_TRANSLATE_NOOP("Views", "Analysis by Operator"),
        .symbol = QStringLiteral("person"),
        .accent = QColor(0x00, 0x96, 0x88),
        .content = QStringLiteral("ByOperatorContent"),
        .fileNamePrefix = QStringLiteral("by_operator_"),
        .exports = ViewDescription::csv | ViewDescription::pdf | ViewDescription::xlsx,
        .commandName = QStringLiteral("operator"),
        .commandHelp = QStringLiteral("the analysis by operator"),
        .create = ViewDescription::creating<OperatorState>(),
    };
    return description;
}

OperatorState::OperatorState(QObject* parent)
    : AnalysisViewState(operatorView(), std::make_unique<OperatorSource>(), parent) {}

OperatorState::OperatorState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent)
    : AnalysisViewState(operatorView(), std::make_unique<OperatorSource>(), services, chosenMonth, parent) {}

