#pragma once

#include "core/services/csv_export_service.h"
#include "features/consumption/controllers/week_grid_view_state.h"
#include "features/consumption/models/machine_breakdown.h"

#include <optional>

// The analysis by machine type: the month's ingredients with their status, and for the selected one
// its machine-type-by-week grid; a click on a figure opens the machines behind it.
class MachineTypeState : public WeekGridViewState {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MachineTypeState(QObject* parent = nullptr);
    MachineTypeState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent = nullptr);
    ~MachineTypeState() override;

    // " · 2 types": the count of machine types, the same in every language.
    static QString typeCount(std::size_t count);

protected:
    QCoro::Task<> loadBreakdown(ViewLoad& load, int year, int month) override;
    void clearBreakdown() override;
    bool hasBreakdown() const override { return breakdown_.has_value(); }
    std::vector<IngredientEntry> entries() const override;
    QCoro::Task<bool> exportBreakdown(int month, int year) override;
    QString viewName() const override;
    QString fileNamePrefix() const override { return kMachineTypeFilePrefix; }
    GridTable reportTable(const QString& itemName, const AnalysisGridTexts& texts) const override;
    std::optional<IngredientEntry> selectedEntry() const override;
    GridTable buildGrid(const std::optional<ChosenCell>& chosen,
                        const AnalysisGridTexts& texts) const override;
    std::optional<MachinesDrillDown> buildDrillDown(const ChosenCell& chosen,
                                                    const DrillDownTexts& texts) const override;

private:
    const ItemMachineBreakdown* selectedItemBreakdown() const;

    std::optional<MonthlyMachineBreakdown> breakdown_;
};
