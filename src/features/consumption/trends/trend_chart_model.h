#pragma once

#include "features/consumption/trends/trend_bars.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

// The twelve bars of the selected ingredient's chart, oldest first.
class TrendChartModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's trend")

public:
    enum Role {
        YearRole = Qt::UserRole + 1,
        MonthRole,
        InitialRole,
        ValueTextRole,
        TooltipRole,
        HeightRatioRole,
        StateRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    // TrendBar::State for QML.
    enum class BarState {
        Loading = static_cast<int>(TrendBar::State::loading),
        Gap = static_cast<int>(TrendBar::State::gap),
        Warning = static_cast<int>(TrendBar::State::warning),
        Value = static_cast<int>(TrendBar::State::value),
    };
    Q_ENUM(BarState)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<TrendBar>& bars() const { return bars_; }
    // The same number of bars updates them in place, so that a hovered bar keeps its tooltip.
    void setBars(std::vector<TrendBar> bars);

private:
    std::vector<TrendBar> bars_;
};
