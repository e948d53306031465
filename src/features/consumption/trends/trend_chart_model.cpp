/*
 * Serves the trend's bars to QML as a flat list, one row per bar and one role per field. setBars()
 * is the way in, and it picks between an in-place update and a full reset by comparing row counts.
 */
#include "features/consumption/trends/trend_chart_model.h"

int TrendChartModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a bar, and bars have no children.
    return parent.isValid() ? 0 : static_cast<int>(bars_.size());
}

QVariant TrendChartModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const TrendBar& bar = bars_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case YearRole:
            return bar.year;
        case MonthRole:
            return bar.month;
        case InitialRole:
            return bar.initial;
        case ValueTextRole:
            return bar.valueText;
        case TooltipRole:
            return bar.tooltip;
        case HeightRatioRole:
            return bar.heightRatio;
        case StateRole:
            // Sent as a plain number, which QML compares with BarState's matching values.
            return static_cast<int>(bar.state);
        case SelectedRole:
            return bar.selected;
        default:
            return {};
    }
}

QHash<int, QByteArray> TrendChartModel::roleNames() const {
    return {{YearRole, "year"},           {MonthRole, "month"},      {InitialRole, "initial"},
            {ValueTextRole, "valueText"}, {TooltipRole, "tooltip"},  {HeightRatioRole, "heightRatio"},
            {StateRole, "barState"},      {SelectedRole, "selected"}};
}

void TrendChartModel::setBars(std::vector<TrendBar> bars) {
    if (bars.size() == bars_.size()) {
        bars_ = std::move(bars);
        // An empty list replaced by an empty one has no first or last row to report.
        if (!bars_.empty()) {
            emit dataChanged(index(0), index(static_cast<int>(bars_.size()) - 1));
        }
        return;
    }
    // Rows appear or vanish here, as when twelve bars become none, so the views must start over.
    beginResetModel();
    bars_ = std::move(bars);
    endResetModel();
}
