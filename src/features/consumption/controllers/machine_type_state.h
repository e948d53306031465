#pragma once

#include "features/consumption/controllers/analysis_view_state.h"
#include "features/consumption/grids/grid_model.h"
#include "features/consumption/grids/machine_cards_model.h"
#include "features/consumption/grids/type_week_grid.h"
#include "features/consumption/models/machine_breakdown.h"

#include <QVariantList>
#include <optional>

// The analysis by machine type: the month's ingredients with their status, and for the selected one
// its machine-type-by-week grid; a click on a figure opens the machines behind it.
class MachineTypeState : public AnalysisViewState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GridModel* grid READ grid CONSTANT)
    Q_PROPERTY(MachineCardsModel* machines READ machines CONSTANT)
    // The selected ingredient: "1.2 kg", "4 visits · avg/vis 0.3 kg · 2 types", its marker.
    Q_PROPERTY(QString summaryQuantity READ summaryQuantity NOTIFY detailChanged)
    Q_PROPERTY(QString summaryDetails READ summaryDetails NOTIFY detailChanged)
    Q_PROPERTY(int summaryMarkerCount READ summaryMarkerCount NOTIFY detailChanged)
    Q_PROPERTY(QColor summaryMarkerColor READ summaryMarkerColor NOTIFY detailChanged)
    // The selected ingredient is in the month and has weeks: the grid is shown.
    Q_PROPERTY(bool hasGrid READ hasGrid NOTIFY detailChanged)
    Q_PROPERTY(QString chosenMachineType READ chosenMachineType NOTIFY detailChanged)
    Q_PROPERTY(bool hasDrillDown READ hasDrillDown NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownTitle READ drillDownTitle NOTIFY detailChanged)
    Q_PROPERTY(QString drillDownDetails READ drillDownDetails NOTIFY detailChanged)
    // The threshold chips: each a map of text, color and background; empty for none.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY detailChanged)

public:
    explicit MachineTypeState(QObject* parent = nullptr);

    GridModel* grid() { return &grid_; }
    MachineCardsModel* machines() { return &machines_; }
    QString summaryQuantity() const;
    QString summaryDetails() const;
    int summaryMarkerCount() const;
    QColor summaryMarkerColor() const;
    bool hasGrid() const { return grid_.rowCount() > 0; }
    QString chosenMachineType() const { return chosen_ ? chosen_->row : QString(); }
    const std::optional<ChosenCell>& chosenCell() const { return chosen_; }
    bool hasDrillDown() const { return drillDown_.has_value(); }
    QString drillDownTitle() const { return drillDown_ ? drillDown_->title : QString(); }
    QString drillDownDetails() const { return drillDown_ ? drillDown_->details : QString(); }
    QVariantList chips() const;

    // A figure of the grid was clicked: it becomes the chosen cell, or stops being it.
    Q_INVOKABLE void chooseCell(int row, int column);

    // " · 2 types": the count of machine types, the same in every language.
    static QString typeCount(std::size_t count);

signals:
    void detailChanged();

protected:
    QCoro::Task<> loadBreakdown(ViewLoad& load, int year, int month) override;
    void clearBreakdown() override;
    bool hasBreakdown() const override { return breakdown_.has_value(); }
    std::vector<IngredientEntry> entries() const override;
    QCoro::Task<bool> exportBreakdown(int month, int year) override;
    void selectionChanged() override;
    bool showsErrorCard() const override { return false; }

private:
    const ItemMachineBreakdown* selectedEntry() const;
    void rebuildDetail();

    std::optional<MonthlyMachineBreakdown> breakdown_;
    std::optional<ChosenCell> chosen_;
    std::optional<MachinesDrillDown> drillDown_;
    GridModel grid_;
    MachineCardsModel machines_;
};
