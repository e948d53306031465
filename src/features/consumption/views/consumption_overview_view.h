#pragma once

#include "core/csv/csv_table.h"
#include "core/xlsx/typed_table.h"
#include "features/consumption/states/analysis_view_state.h"
#include "features/consumption/states/document_source.h"
#include "features/consumption/states/view_description.h"
#include "services/documents/tally.h"

// The consumption overview: the month's ingredients and, for the selected one, its weekday-by-week
// grid; no figure to choose.

// The CSV's rows, header first: per ingredient its month ("TOTAL"), then each week listing it and
// that week's days.
CsvTable consumptionOverviewTable(const MonthlyBreakdown& breakdown);
TypedTable consumptionOverviewTypedTable(const MonthlyBreakdown& breakdown);

class ConsumptionOverviewSource final
    : public DocumentSource<MonthlyBreakdown, &MonthSource::monthlyBreakdown> {
public:
    bool showsErrorCard() const override { return true; }
    std::vector<IngredientEntry> entries() const override;
    // An ingredient the month does not list counts as nothing refilled, and still has its grid.
    std::optional<IngredientEntry> summary(const QString& itemName) const override;
    // None when the month lists no week.
    GridTable grid(const QString& itemName, const std::optional<ChosenCell>& chosen,
                   const AnalysisGridTexts& texts) const override;
    ExportTableMaker exportTableMaker() const override {
        return [month = sharedDocument()] { return consumptionOverviewTypedTable(*month); };
    }
    ReportGridMaker reportGridMaker(const AnalysisGridTexts& texts) const override;
    const MonthlyBreakdown* breakdown() const { return isLoaded() ? &document() : nullptr; }

protected:
    // The month's totals are the charts' figures: the other views need not ask for them again.
    void keep(MonthSource& months, int year, int month, const MonthlyBreakdown& document) override;
};

// The view as the dashboard and the command line know it.
const ViewDescription& consumptionOverviewView();

class ConsumptionOverviewState : public AnalysisViewState {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ConsumptionOverviewState(QObject* parent = nullptr);
    ConsumptionOverviewState(AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent = nullptr);

    // The loaded month; none while none is.
    const MonthlyBreakdown* breakdown() const;
};
