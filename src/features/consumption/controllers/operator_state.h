#pragma once

#include "core/services/csv_export_service.h"
#include "features/consumption/controllers/week_grid_view_state.h"
#include "features/consumption/models/operator_breakdown.h"

#include <optional>

// The analysis by operator: the month's ingredients with their status and operator count, and for the
// selected one its operator-by-week grid; a click on a figure opens the machines that operator
// refilled that week.
class OperatorState : public WeekGridViewState {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OperatorState(QObject* parent = nullptr);
    OperatorState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent = nullptr);
    ~OperatorState() override;

    // " · 3 op.": the count of distinct operators, the same in every language.
    static QString operatorCount(std::size_t count);

protected:
    QCoro::Task<> loadBreakdown(ViewLoad& load, int year, int month) override;
    void clearBreakdown() override;
    bool hasBreakdown() const override { return breakdown_.has_value(); }
    std::vector<IngredientEntry> entries() const override;
    QCoro::Task<bool> exportBreakdown(int month, int year) override;
    QString viewName() const override;
    QString fileNamePrefix() const override { return kOperatorFilePrefix; }
    GridTable reportTable(const QString& itemName, const AnalysisGridTexts& texts) const override;
    std::optional<IngredientEntry> selectedEntry() const override;
    // Empty also when no week of the ingredient lists an operator.
    GridTable buildGrid(const std::optional<ChosenCell>& chosen,
                        const AnalysisGridTexts& texts) const override;
    std::optional<MachinesDrillDown> buildDrillDown(const ChosenCell& chosen,
                                                    const DrillDownTexts& texts) const override;

private:
    const ItemOperatorBreakdown* selectedItemBreakdown() const;

    std::optional<MonthlyOperatorBreakdown> breakdown_;
};
