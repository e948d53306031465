#pragma once

#include "features/consumption/controllers/analysis_view_state.h"
#include "features/consumption/grids/grid_model.h"
#include "features/consumption/grids/machine_cards_model.h"
#include "features/consumption/grids/machines_drill_down.h"
#include "features/consumption/grids/week_grid.h"

#include <QVariantList>
#include <optional>

// What the machine-type and operator views share: the selected ingredient's summary, its week grid,
// and the machines behind a chosen figure of the grid. A view says how its breakdown becomes an
// entry, a grid and a drill-down.
class WeekGridViewState : public AnalysisViewState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the week-grid views' states")
    Q_PROPERTY(GridModel* grid READ grid CONSTANT)
    Q_PROPERTY(MachineCardsModel* machines READ machines CONSTANT)
    // The selected ingredient: "1.2 kg", "4 visits · avg/vis 0.3 kg · 2 types", its marker.
    Q_PROPERTY(QString summaryQuantity READ summaryQuantity NOTIFY detailChanged)
    Q_PROPERTY(QString summaryDetails READ summaryDetails NOTIFY detailChanged)
    Q_PROPERTY(int summaryMarkerCount READ summaryMarkerCount NOTIFY detailChanged)
    Q_PROPERTY(QColor summaryMarkerColor READ summaryMarkerColor NOTIFY detailChanged)
    // The selected ingredient is in the month and has something to show in a grid.
    Q_PROPERTY(bool hasGrid READ hasGrid NOTIFY detailChanged)
    // The chosen figure's row: a machine type, an operator id; empty for none.
    Q_PROPERTY(QString chosenRow READ chosenRow NOTIFY detailChanged)
    Q_PROPERTY(bool hasDrillDown READ hasDrillDown NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownTitle READ drillDownTitle NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownDetails READ drillDownDetails NOTIFY detailChanged)
    // The threshold chips: each a map of text, color and background; empty for none.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY detailChanged)

public:
    GridModel* grid() { return &grid_; }
    MachineCardsModel* machines() { return &machines_; }
    QString summaryQuantity() const;
    QString summaryDetails() const;
    int summaryMarkerCount() const;
    QColor summaryMarkerColor() const;
    bool hasGrid() const { return grid_.rowCount() > 0; }
    QString chosenRow() const { return chosen_ ? chosen_->row : QString(); }
    const std::optional<ChosenCell>& chosenCell() const { return chosen_; }
    bool hasDrillDown() const { return drillDown_.has_value(); }
    QString drillDownTitle() const { return drillDown_ ? drillDown_->title : QString(); }
    QString drillDownDetails() const { return drillDown_ ? drillDown_->details : QString(); }
    QVariantList chips() const;

    // A figure of the grid was clicked: it becomes the chosen cell, or stops being it. Other cells
    // are ignored.
    Q_INVOKABLE void chooseCell(int row, int column);

signals:
    void detailChanged();

protected:
    explicit WeekGridViewState(QObject* parent = nullptr);
    WeekGridViewState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent);

    // The selected ingredient as its tile shows it; none when none is selected or the month lacks it.
    virtual std::optional<IngredientEntry> selectedEntry() const = 0;
    // The selected ingredient's grid; empty when there is nothing to show in one.
    virtual GridTable buildGrid(const std::optional<ChosenCell>& chosen,
                                const AnalysisGridTexts& texts) const = 0;
    // The machines behind the chosen cell of the selected ingredient; none when they are not found.
    virtual std::optional<MachinesDrillDown> buildDrillDown(const ChosenCell& chosen,
                                                            const DrillDownTexts& texts) const = 0;

    void selectionChanged() override;
    bool showsErrorCard() const override { return false; }
    // The breakdown changed: the summary, grid and drill-down follow.
    void rebuildDetail();

private:
    std::optional<IngredientEntry> summary_;
    std::optional<ChosenCell> chosen_;
    std::optional<MachinesDrillDown> drillDown_;
    GridModel grid_;
    MachineCardsModel machines_;
};
