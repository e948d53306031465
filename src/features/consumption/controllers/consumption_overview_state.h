#pragma once

#include "core/services/csv_export_service.h"
#include "features/consumption/controllers/analysis_view_state.h"
#include "features/consumption/grids/grid_model.h"
#include "features/consumption/models/tally.h"

#include <optional>

// The consumption overview: the month's ingredients, and for the selected one its weekday-by-week
// grid with a summary.
class ConsumptionOverviewState : public AnalysisViewState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GridModel* grid READ grid CONSTANT)
    // The selected ingredient's month figures: "950.5 g", and "12 visits · avg/vis 79.2 g".
    Q_PROPERTY(QString summaryQuantity READ summaryQuantity NOTIFY detailChanged)
    Q_PROPERTY(QString summaryDetails READ summaryDetails NOTIFY detailChanged)
    // The month lists weeks: the grid is shown, otherwise "No data for this period".
    Q_PROPERTY(bool hasWeeks READ hasWeeks NOTIFY detailChanged)

public:
    explicit ConsumptionOverviewState(QObject* parent = nullptr);
    ConsumptionOverviewState(ApiService& api, MonthTotalsCache& monthTotals, QObject* parent = nullptr);
    ~ConsumptionOverviewState() override;

    GridModel* grid() { return &grid_; }
    QString summaryQuantity() const;
    QString summaryDetails() const;
    bool hasWeeks() const { return breakdown_ && !breakdown_->weeks().empty(); }
    const std::optional<MonthlyBreakdown>& breakdown() const { return breakdown_; }

signals:
    void detailChanged();

protected:
    QCoro::Task<> loadBreakdown(ViewLoad& load, int year, int month) override;
    void clearBreakdown() override;
    bool hasBreakdown() const override { return breakdown_.has_value(); }
    std::vector<IngredientEntry> entries() const override;
    QCoro::Task<bool> exportBreakdown(int month, int year) override;
    QString viewName() const override;
    QString fileNamePrefix() const override { return kConsumptionFilePrefix; }
    GridTable reportTable(const QString& itemName, const AnalysisGridTexts& texts) const override;
    void selectionChanged() override { rebuildDetail(); }

private:
    // The month entry of the selection; none when the month does not list it.
    const ItemTotal* monthEntry() const;
    void rebuildDetail();

    std::optional<MonthlyBreakdown> breakdown_;
    GridModel grid_;
};
