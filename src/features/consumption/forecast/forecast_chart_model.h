#pragma once

#include "core/utils/period.h"
#include "features/consumption/forecast/ingredient_forecasts.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <optional>
#include <vector>

// The selected ingredient's chart: a bar for each month of the window, oldest first, then the
// forecast month with its 80 % interval. Heights are shares of the tallest figure (a month, or the
// interval's top), every figure in the forecast's unit.
class ForecastChartModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the forecast's state")
    // The tallest figure, by the quantity rule: what the chart's full height stands for.
    Q_PROPERTY(QString scaleText READ scaleText NOTIFY changed)

public:
    enum Role {
        // The month's letter ("J"), in the active language.
        InitialRole = Qt::UserRole + 1,
        // "March 2025: 12.5 kg"
        TooltipRole,
        HeightRatioRole,
        // The forecast's interval, as shares of the height; 0 for the months.
        LowRatioRole,
        HighRatioRole,
        KindRole,
        // January, where the year changes.
        YearStartRole,
    };
    Q_ENUM(Role)

    enum class BarKind { Month, Gap, Forecast };
    Q_ENUM(BarKind)

    explicit ForecastChartModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The ingredient's months, the first of which is `firstMonth`; no bars for none.
    void show(const std::optional<IngredientForecast>& ingredient, Period firstMonth);
    QString scaleText() const;
    // The texts follow the active language.
    void refreshTexts();

signals:
    void changed();

private:
    struct Bar {
        Period month;
        BarKind kind = BarKind::Gap;
        double value = 0.0;
        double low = 0.0;
        double high = 0.0;
    };
    QString tooltip(const Bar& bar) const;

    std::vector<Bar> bars_;
    QString unit_;
    double tallest_ = 0.0;
};
