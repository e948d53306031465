#include "features/consumption/grids/grid_model.h"

#include <QFontMetricsF>
#include <algorithm>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount();
}

QHash<int, QByteArray> GridModel::roleNames() const {
    return {{Qt::DisplayRole, "display"},
            {FontWeightRole, "fontWeight"},
            {AlignRightRole, "alignRight"},
            {ColorRoleRole, "colorRole"},
            {ShadeRole, "shade"},
            {HighlightedRole, "highlighted"},
            {ClickableRole, "clickable"},
            {MarkerCountRole, "markerCount"},
            {MarkerColorRole, "markerColor"}};
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const GridRow& row = table_.rows[static_cast<std::size_t>(index.row())];
    if (static_cast<std::size_t>(index.column()) >= row.cells.size()) {
        return {};
    }
    const GridCell& cell = row.cells[static_cast<std::size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole:
            return cell.text;
        case FontWeightRole:
            return cell.fontWeight;
        case AlignRightRole:
            return cell.alignRight;
        case ColorRoleRole:
            return QVariant::fromValue(static_cast<ColorRole>(cell.colorRole));
        case ShadeRole:
            return QVariant::fromValue(static_cast<Shade>(row.shade));
        case HighlightedRole:
            return row.highlighted;
        case ClickableRole:
            return cell.clickable;
        case MarkerCountRole:
            return cell.marker.count;
        case MarkerColorRole:
            return cell.marker.color;
        default:
            return {};
    }
}

QList<qreal> GridModel::widestCells(const QFont& font) const {
    // A marker's dots and the gap between it and the text, as StatusMarker draws them.
    constexpr qreal kDotWidth = 7;
    constexpr qreal kMarkerGap = 4;
    const QFontMetricsF metrics(font);
    QList<qreal> widest(columnCount(), 0.0);
    for (const GridRow& row : table_.rows) {
        for (std::size_t column = 0; column < row.cells.size() && column < std::size_t(widest.size());
             ++column) {
            const GridCell& cell = row.cells[column];
            const qreal marker = cell.marker.count > 0 ? cell.marker.count * kDotWidth + kMarkerGap : 0;
            qreal& width = widest[static_cast<qsizetype>(column)];
            width = std::max(width, metrics.horizontalAdvance(cell.text) + marker);
        }
    }
    return widest;
}

void GridModel::setTable(GridTable table) {
    const int width = table_.minimumWidth;
    const int rows = rowCount();
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
    if (width != table_.minimumWidth) {
        emit minimumWidthChanged();
    }
    if (rows != rowCount()) {
        emit rowsChanged();
    }
}
