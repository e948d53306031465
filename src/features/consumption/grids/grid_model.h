#pragma once

#include "features/consumption/grids/grid_table.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractTableModel>
#include <QFont>
#include <QList>

// A grid of an analysis view for QML's TableView: each cell's text and style, each row's shade.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")
    Q_PROPERTY(int minimumWidth READ minimumWidth NOTIFY minimumWidthChanged)
    Q_PROPERTY(int figureColumnWidth READ figureColumnWidth CONSTANT)
    // How many of the last columns stay in view while the others scroll sideways.
    Q_PROPERTY(int pinnedEndColumns READ pinnedEndColumns NOTIFY pinnedEndColumnsChanged)
    // The number of rows, for a height that does not pass through 0 while the grid is rebuilt.
    Q_PROPERTY(int rows READ rowCount NOTIFY rowsChanged)

public:
    enum Role {
        FontWeightRole = Qt::UserRole + 1,
        AlignRightRole,
        // A GridStyle.FigureColor.
        ColorRoleRole,
        // A GridStyle.RowShade.
        ShadeRole,
        HighlightedRole,
        ClickableRole,
        MarkerCountRole,
        MarkerColorRole,
        // What assistive technology says for the cell: its row, column, figure, status in words and
        // whether it can be chosen, in the active language.
        AccessibleTextRole,
    };
    Q_ENUM(Role)

    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Each column's widest cell in `font` (the boldest a cell takes): its text and its marker, without
    // margins. Measured here rather than cell by cell in QML: a large grid has thousands of cells.
    Q_INVOKABLE QList<qreal> widestCells(const QFont& font) const;
    Q_INVOKABLE QString accessibleText(int row, int column) const;

    // A table with other columns than the shown one resets the model; otherwise the rows are rewritten
    // in place, added or removed at the end. An empty table keeps the columns of the last one.
    void setTable(GridTable table);
    const GridTable& table() const { return table_; }
    int minimumWidth() const { return table_.minimumWidth; }
    static int figureColumnWidth() { return kFigureColumnWidth; }
    int pinnedEndColumns() const { return table_.pinnedEndColumns; }

signals:
    void minimumWidthChanged();
    void pinnedEndColumnsChanged();
    // Cells' texts or markers changed without a reset: the columns may need other widths.
    void measuresChanged();
    void rowsChanged();

private:
    GridTable table_;
    int columns_ = 0;
};
