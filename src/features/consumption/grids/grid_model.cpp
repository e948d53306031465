#include "features/consumption/grids/grid_model.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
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
            {MarkerColorRole, "markerColor"},
            {AccessibleTextRole, "accessibleText"}};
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
            return QVariant::fromValue(cell.colorRole);
        case ShadeRole:
            return QVariant::fromValue(row.shade);
        case HighlightedRole:
            return row.highlighted;
        case ClickableRole:
            return cell.clickable;
        case MarkerCountRole:
            return cell.marker.count;
        case MarkerColorRole:
            return cell.marker.color;
        case AccessibleTextRole:
            return accessibleText(index.row(), index.column());
        default:
            return {};
    }
}

QList<qreal> GridModel::widestCells(const QFont& font) const {
    // A marker's dots and the gap between it and the text, as StatusMarker draws them.
    constexpr qreal kDotWidth = 7;
    constexpr qreal kMarkerGap = 4;
    // Shaping every text of a large grid (thousands) takes longer than a frame. The sum of its
    // characters' advances is within a few per cent of a text's shaped width in Latin scripts (only
    // kerning differs), so only the texts that sum to within a tenth of the widest are shaped; texts
    // with other characters are always shaped.
    constexpr char16_t kSummedUpTo = 0x0250;
    constexpr qreal kCandidate = 0.9;
    const QFontMetricsF metrics(font);
    std::array<qreal, kSummedUpTo> advances;
    advances.fill(-1);
    const auto summed = [&](const QString& text) -> std::optional<qreal> {
        qreal sum = 0;
        for (const QChar c : text) {
            if (c.unicode() >= kSummedUpTo) {
                return std::nullopt;
            }
            qreal& advance = advances[c.unicode()];
            if (advance < 0) {
                advance = metrics.horizontalAdvance(c);
            }
            sum += advance;
        }
        return sum;
    };
    const auto markerWidth = [](const GridCell& cell) {
        return cell.marker.count > 0 ? cell.marker.count * kDotWidth + kMarkerGap : 0;
    };
    QList<qreal> widest(columnCount(), 0.0);
    std::vector<std::pair<qreal, const GridCell*>> estimates;
    for (qsizetype column = 0; column < widest.size(); ++column) {
        estimates.clear();
        qreal widestEstimate = 0;
        for (const GridRow& row : table_.rows) {
            if (static_cast<std::size_t>(column) >= row.cells.size()) {
                continue;
            }
            const GridCell& cell = row.cells[static_cast<std::size_t>(column)];
            if (const std::optional<qreal> sum = summed(cell.text)) {
                estimates.emplace_back(*sum + markerWidth(cell), &cell);
                widestEstimate = std::max(widestEstimate, estimates.back().first);
            } else {
                widest[column] =
                    std::max(widest[column], metrics.horizontalAdvance(cell.text) + markerWidth(cell));
            }
        }
        for (const auto& [estimate, cell] : estimates) {
            if (estimate >= kCandidate * widestEstimate) {
                widest[column] =
                    std::max(widest[column], metrics.horizontalAdvance(cell->text) + markerWidth(*cell));
            }
        }
    }
    return widest;
}

QString GridModel::accessibleText(int row, int column) const {
    const auto cellAt = [this](int r, int c) -> const GridCell* {
        if (r < 0 || r >= rowCount() || c < 0) {
            return nullptr;
        }
        const std::vector<GridCell>& cells = table_.rows[static_cast<std::size_t>(r)].cells;
        return static_cast<std::size_t>(c) < cells.size() ? &cells[static_cast<std::size_t>(c)] : nullptr;
    };
    const GridCell* cell = cellAt(row, column);
    if (!cell) {
        return {};
    }
    const GridRow& gridRow = table_.rows[static_cast<std::size_t>(row)];
    const QString none = QCoreApplication::translate("AnalysisGrid", "no figure");
    const QString text = cell->text.isEmpty() ? none : cell->text;
    if (gridRow.shade == GridStyle::RowShade::Header || column == 0) {
        // A heading or a row's label: its text, and the row's status when its marker shows one.
        const QString status = statusLevelWord(statusLevelOf(cell->marker));
        return status.isEmpty() ? text : text + QStringLiteral(", ") + status;
    }
    QStringList parts;
    if (const GridCell* label = cellAt(row, 0); label && !label->text.isEmpty()) {
        parts << label->text;
    }
    const GridRow& first = table_.rows.front();
    if (const GridCell* heading = cellAt(0, column); first.shade == GridStyle::RowShade::Header && heading) {
        parts << heading->text;
    }
    parts << text;
    switch (cell->colorRole) {
        case GridStyle::FigureColor::Elevated:
            parts << statusLevelWord(StatusLevel::elevated);
            break;
        case GridStyle::FigureColor::Critical:
            parts << statusLevelWord(StatusLevel::critical);
            break;
        case GridStyle::FigureColor::Primary:
            parts << QCoreApplication::translate("AnalysisGrid", "chosen");
            break;
        case GridStyle::FigureColor::DefaultText:
            break;
    }
    if (cell->clickable && cell->colorRole != GridStyle::FigureColor::Primary) {
        parts << QCoreApplication::translate("AnalysisGrid", "can be chosen");
    }
    return parts.join(QStringLiteral(", "));
}

namespace {

bool sameRow(const GridRow& a, const GridRow& b) {
    return a.cells == b.cells && a.shade == b.shade && a.highlighted == b.highlighted;
}

// Whether what a column's width depends on differs: a text or a marker.
bool sameMeasures(const GridTable& a, const GridTable& b) {
    if (a.rows.size() != b.rows.size()) {
        return false;
    }
    for (std::size_t row = 0; row < a.rows.size(); ++row) {
        const std::vector<GridCell>& cellsA = a.rows[row].cells;
        const std::vector<GridCell>& cellsB = b.rows[row].cells;
        if (cellsA.size() != cellsB.size()) {
            return false;
        }
        for (std::size_t column = 0; column < cellsA.size(); ++column) {
            if (cellsA[column].text != cellsB[column].text ||
                cellsA[column].marker != cellsB[column].marker) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void GridModel::setTable(GridTable table) {
    const int width = table_.minimumWidth;
    const int pinned = table_.pinnedEndColumns;
    if (table.rows.empty()) {
        table.pinnedEndColumns = pinned;
    }
    const int rows = rowCount();
    const int newRows = static_cast<int>(table.rows.size());
    const int newColumns = table.columnCount();
    // A view measures a reset grid by itself.
    bool measuresKept = true;
    if (rows > 0 && newRows > 0 && newColumns != columns_) {
        beginResetModel();
        table_ = std::move(table);
        columns_ = newColumns;
        endResetModel();
    } else {
        measuresKept = sameMeasures(table_, table);
        // Rows rewritten in place, added or taken at the end, so that a view keeps its cells: a reset
        // makes it create every one again. An empty grid keeps its columns, so that the next grid
        // finds the cells the last one left.
        const int common = std::min(rows, newRows);
        // Every cell's spoken text names its column's heading and its row's label: a changed
        // heading changes them all, a changed row its own.
        int first = common;
        int last = -1;
        for (int row = 0; row < common; ++row) {
            if (!sameRow(table_.rows[static_cast<std::size_t>(row)],
                         table.rows[static_cast<std::size_t>(row)])) {
                first = std::min(first, row);
                last = row;
            }
        }
        if (first == 0) {
            last = common - 1;
        }
        // Each step leaves the rows it does not name as they were: rows taken, rows rewritten, rows
        // added.
        if (newRows < rows) {
            beginRemoveRows({}, newRows, rows - 1);
            table_.rows.resize(static_cast<std::size_t>(newRows));
            endRemoveRows();
        }
        if (rows == 0 && newRows > 0 && newColumns > columns_) {
            beginInsertColumns({}, columns_, newColumns - 1);
            columns_ = newColumns;
            endInsertColumns();
        } else if (rows == 0 && newRows > 0 && newColumns < columns_) {
            beginRemoveColumns({}, newColumns, columns_ - 1);
            columns_ = newColumns;
            endRemoveColumns();
        }
        std::vector<GridRow> added(std::make_move_iterator(table.rows.begin() + common),
                                   std::make_move_iterator(table.rows.end()));
        table.rows.resize(static_cast<std::size_t>(common));
        table_ = std::move(table);
        if (first <= last) {
            emit dataChanged(index(first, 0), index(last, columns_ - 1));
        }
        if (!added.empty()) {
            beginInsertRows({}, rows, newRows - 1);
            table_.rows.insert(table_.rows.end(), std::make_move_iterator(added.begin()),
                               std::make_move_iterator(added.end()));
            endInsertRows();
        }
    }
    if (width != table_.minimumWidth) {
        emit minimumWidthChanged();
    }
    if (pinned != table_.pinnedEndColumns) {
        emit pinnedEndColumnsChanged();
    }
    if (rows != rowCount()) {
        emit rowsChanged();
    }
    // Last: the view measures with the grid's height and width already new.
    if (!measuresKept) {
        emit measuresChanged();
    }
}
