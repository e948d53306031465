#pragma once

#include "core/csv/csv_table.h"
#include "core/xlsx/typed_table.h"
#include "features/consumption/states/analysis_view_state.h"
#include "features/consumption/states/document_source.h"
#include "features/consumption/states/view_description.h"
#include "services/documents/machine_breakdown.h"

// The analysis by machine type: the month's ingredients with their status and type count, and for the
// selected one its type-by-week grid; a figure opens the machines of that type refilled that week.

// The CSV's rows, header first: one per machine, week, machine type and ingredient; no totals.
CsvTable machineTypeTable(const MonthlyMachineBreakdown& breakdown);
TypedTable machineTypeTypedTable(const MonthlyMachineBreakdown& breakdown);

class MachineTypeSource final
    : public ItemDocumentSource<MonthlyMachineBreakdown, &MonthSource::machineTypeBreakdown> {
public:
    // " · 2 types": the count of machine types, the same in every language.
    static QString typeCount(std::size_t count);

    bool showsErrorCard() const override { return false; }
    ExportTableMaker exportTableMaker() const override {
        return [month = sharedDocument()] { return machineTypeTypedTable(*month); };
    }

protected:
    IngredientEntry entryOf(const ItemMachineBreakdown& item) const override;
    GridOf gridOf() const override;
};

// The view as the dashboard and the command line know it.
const ViewDescription& machineTypeView();

class MachineTypeState : public AnalysisViewState {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MachineTypeState(QObject* parent = nullptr);
    MachineTypeState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent = nullptr);
};
