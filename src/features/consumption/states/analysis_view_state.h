#pragma once

#include "features/consumption/grids/grid_model.h"
#include "features/consumption/grids/machine_cards_model.h"
#include "features/consumption/grids/threshold_chips_model.h"
#include "features/consumption/panel/ingredient_panel.h"
#include "features/consumption/panel/ingredient_panel_model.h"
#include "features/consumption/report/month_report.h"
#include "features/consumption/states/analysis_source.h"
#include "features/consumption/states/month_view_state.h"
#include "features/consumption/states/reference_data.h"
#include "features/consumption/trends/ingredient_trend.h"
#include "services/documents/category.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QVariantList>
#include <memory>
#include <optional>

class AnalysisServices;

// What every analysis view does beyond any month's view: the reference data that groups its
// ingredients, the ingredient selection and filter, the trend, the detail (summary, grid, and the
// machines behind a chosen figure where the view has them) and the printed month. What differs
// between analysis views is their source; a view's QML type is this class given its source (see the
// files in views/).
class AnalysisViewState : public MonthViewState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created as one of the analysis views")
    Q_PROPERTY(IngredientPanelModel* panel READ panel CONSTANT)
    // The selected ingredient's name; "" also when none is selected (see hasSelection).
    Q_PROPERTY(QString selectedItem READ selectedItemName NOTIFY selectedItemChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedItemChanged)
    // The panel's filter; it outlives a month change. Hiding the selected ingredient unselects it.
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextChanged)
    // Selected once the first month shown lists it (a view opened on an ingredient); given at creation.
    Q_PROPERTY(QString initialItem READ initialItem WRITE setInitialItem NOTIFY initialItemChanged)
    // The selected ingredient over twelve months: the change line and the chart.
    Q_PROPERTY(IngredientTrend* trend READ trend CONSTANT)
    Q_PROPERTY(GridModel* grid READ grid CONSTANT)
    Q_PROPERTY(MachineCardsModel* machines READ machines CONSTANT)
    // The selected ingredient's summary: "1.2 kg", "4 visits · avg/vis 0.3 kg · 2 types", its marker;
    // without one the detail says "No data for this period".
    Q_PROPERTY(bool hasSummary READ hasSummary NOTIFY detailChanged)
    Q_PROPERTY(QString summaryQuantity READ summaryQuantity NOTIFY detailChanged)
    Q_PROPERTY(QString summaryDetails READ summaryDetails NOTIFY detailChanged)
    Q_PROPERTY(int summaryMarkerCount READ summaryMarkerCount NOTIFY detailChanged)
    Q_PROPERTY(QColor summaryMarkerColor READ summaryMarkerColor NOTIFY detailChanged)
    // The selected ingredient has something to show in a grid.
    Q_PROPERTY(bool hasGrid READ hasGrid NOTIFY detailChanged)
    // The chosen figure's row: a machine type, an operator id; empty for none.
    Q_PROPERTY(QString chosenRow READ chosenRow NOTIFY detailChanged)
    Q_PROPERTY(bool hasDrillDown READ hasDrillDown NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownTitle READ drillDownTitle NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownDetails READ drillDownDetails NOTIFY detailChanged)
    // The threshold chips of the drill-down's week: none, or the elevated and the critical one.
    Q_PROPERTY(ThresholdChipsModel* chips READ chips CONSTANT)

public:
    ~AnalysisViewState() override;

    IngredientPanelModel* panel() { return &panel_; }
    ContentState contentState() const override;
    bool canExport() const override { return source_->isLoaded(); }
    // None, or a name: an ingredient may be called "" and can still be selected. Kept by the panel,
    // which highlights it.
    const std::optional<QString>& selectedItem() const { return panel_.selectedItem(); }
    QString selectedItemName() const { return selectedItem().value_or(QString()); }
    bool hasSelection() const { return selectedItem().has_value(); }
    const QString& filterText() const { return panel_.filterText(); }
    void setFilterText(const QString& text);
    const QString& initialItem() const { return initialItem_; }
    void setInitialItem(const QString& itemName);
    IngredientTrend* trend() { return &trend_; }

    GridModel* grid() { return &grid_; }
    MachineCardsModel* machines() { return &machines_; }
    bool hasSummary() const { return summary_.has_value(); }
    QString summaryQuantity() const;
    QString summaryDetails() const;
    int summaryMarkerCount() const;
    QColor summaryMarkerColor() const;
    bool hasGrid() const { return grid_.rowCount() > 0; }
    QString chosenRow() const { return chosen_ ? chosen_->row : QString(); }
    bool hasDrillDown() const { return drillDown_.has_value(); }
    QString drillDownTitle() const { return drillDown_ ? drillDown_->title : QString(); }
    QString drillDownDetails() const { return drillDown_ ? drillDown_->details : QString(); }
    ThresholdChipsModel* chips() { return &chips_; }

    // Loads the month; clears the month shown and the selection first.
    QCoro::Task<> loadData() override;
    // The month is fetched again, also for the other views' charts.
    void requestRefresh() override;
    // Reference data: both lists or nothing; a failure leaves the panel ungrouped and says nothing.
    QCoro::Task<> loadItemsAndCategories();
    // The reference data, then the month.
    QCoro::Task<> loadWhole() override;
    // Selecting the selected ingredient again keeps it selected and clears the chosen figure.
    Q_INVOKABLE void select(const QString& itemName);
    // A figure of the grid was clicked: it becomes the chosen cell, or stops being it. Other cells
    // are ignored, and so is every cell of a view without drill-down.
    Q_INVOKABLE void chooseCell(int row, int column);

    TypedTable exportTable() const override { return source_->exportTableMaker()(); }
    // Every ingredient in the panel's order whatever the filter.
    MonthReport report() const override { return reportMaker()(); }
    // The tables and grids of a large month are made on the reading thread from its shared document.
    std::function<TypedTable()> exportTableMaker() const override { return source_->exportTableMaker(); }
    std::function<MonthReport()> reportMaker() const override;
    std::optional<QDateTime> keptAt() const override { return source_->freshness().keptAt; }
    bool isUpdating() const override { return source_->freshness().updating; }
    bool isOffline() const override { return source_->freshness().offline; }

signals:
    void selectedItemChanged();
    void filterTextChanged();
    void initialItemChanged();
    void detailChanged();

protected:
    const AnalysisSource& source() const { return *source_; }
    // Without services, as QML creates the views and then gives them; or with them, as the command
    // line and the tests do.
    AnalysisViewState(const ViewDescription& description, std::unique_ptr<AnalysisSource> source,
                      QObject* parent);
    AnalysisViewState(const ViewDescription& description, std::unique_ptr<AnalysisSource> source,
                      AnalysisServices& services, MonthChoice& chosenMonth, QObject* parent);

    void start() override;
    void servicesGiven() override;

private:
    void setSelectedItem(const std::optional<QString>& name);
    void rebuildPanel();
    // The selection, the chosen figure, the month or the language changed: summary, grid and
    // drill-down follow.
    void rebuildDetail();
    void monthLoaded(bool replacing);

    std::unique_ptr<AnalysisSource> source_;
    // The next load asks the back office without showing a kept copy first.
    bool refreshing_ = false;
    IngredientPanelModel panel_;
    // The lists that group the month's ingredients as the panel does.
    ReferenceData reference_;
    QString initialItem_;
    IngredientTrend trend_;
    std::optional<IngredientEntry> summary_;
    std::optional<ChosenCell> chosen_;
    std::optional<MachinesDrillDown> drillDown_;
    GridModel grid_;
    MachineCardsModel machines_;
    ThresholdChipsModel chips_;
};
