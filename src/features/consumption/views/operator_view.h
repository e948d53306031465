#pragma once

#include "core/csv/csv_table.h"
#include "core/xlsx/typed_table.h"
#include "features/consumption/states/analysis_view_state.h"
#include "features/consumption/states/document_source.h"
#include "features/consumption/states/view_description.h"
#include "services/documents/operator_breakdown.h"

// The analysis by operator: the month's ingredients with their status and operator count, and for the
// selected one its operator-by-week grid; a figure opens the machines that operator refilled that
// week.

// The CSV's rows, header first: per ingredient, week and operator in the document's order, the
// operator's row ("TOTAL"), then a row per machine it refilled.
CsvTable operatorTable(const MonthlyOperatorBreakdown& breakdown);
TypedTable operatorTypedTable(const MonthlyOperatorBreakdown& breakdown);

class OperatorSource final
    : public ItemDocumentSource<MonthlyOperatorBreakdown, &MonthSource::operatorBreakdown> {
public:
    // " · 3 op.": the count of distinct operators, the same in every language.
    static QString operatorCount(std::size_t count);

    bool showsErrorCard() const override { return false; }
    ExportTableMaker exportTableMaker() const override {
        return [month = sharedDocument()] { return operatorTypedTable(*month); };
    }

protected:
    IngredientEntry entryOf(const ItemOperatorBreakdown& item) const override;
    // None also when no week of the ingredient lists an operator.
    GridOf gridOf() const override;
};

// The view as the dashboard and the command line know it.
const ViewDescription& operatorView();

class OperatorState : public AnalysisViewState {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OperatorState(QObject* parent = nullptr);
    OperatorState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent = nullptr);
};
