pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pellmore

// A grid of an analysis view: the label column as wide as its widest cell, the figure columns sharing
// the rest equally unless a column's widest figure needs more; under the grid's minimum width, or
// when the labels and figures do not fit whole, it scrolls sideways, the rows' labels and the grid's
// pinned last columns (a week grid's total and visits) staying in view at its edges.
TableView {
    id: table

    required property GridModel grid
    // Clicking a clickable cell reports its position.
    signal cellClicked(int row, int column)

    readonly property int rowHeight: 36
    readonly property real layoutWidth: Math.max(table.grid.minimumWidth, width, table.fittedWidth)
    property real labelWidth: 0
    // Each figure column's least width: its widest figure, and no less than the grid's figure width.
    property var figureWidths: []
    // The label and figure columns at their least widths; set with the label's width, as the view's
    // own column count changes in the middle of a layout.
    property real fittedWidth: 0
    // The width of a figure column that needs no more than its share.
    readonly property real figureShare: table.shareOut(table.layoutWidth - table.labelWidth, table.figureWidths)

    objectName: "analysisGrid"

    // The cell that the arrow keys move and Enter or Space chooses, outlined while the grid has the
    // keyboard focus. It starts on the first figure.
    property int keyRow: 1
    property int keyColumn: 1
    // Counts the grid's rebuilds, which change the key cell's text in place.
    property int gridRevision: 0
    readonly property string keyCellText: table.gridRevision >= 0 && table.grid.rows > 0
                                          ? table.grid.accessibleText(table.keyRow, table.keyColumn) : ""

    // From the model's counts: the view's own lag behind a new grid. An empty grid keeps the cell.
    function moveKeyCell(rowStep: int, columnStep: int) {
        const rows = table.grid.rowCount();
        const columns = table.grid.columnCount();
        if (rows === 0 || columns === 0)
            return;
        table.keyRow = Math.max(0, Math.min(rows - 1, table.keyRow + rowStep));
        table.keyColumn = Math.max(0, Math.min(columns - 1, table.keyColumn + columnStep));
    }

    activeFocusOnTab: true
    Keys.onUpPressed: table.moveKeyCell(-1, 0)
    Keys.onDownPressed: table.moveKeyCell(1, 0)
    Keys.onLeftPressed: table.moveKeyCell(0, -1)
    Keys.onRightPressed: table.moveKeyCell(0, 1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            table.choose(table.keyRow, table.keyColumn);
        }
    }

    function clickable(row: int, column: int): bool {
        return row >= 0 && column >= 0 && table.grid.data(table.grid.index(row, column), GridModel.ClickableRole) === true;
    }
    function choose(row: int, column: int) {
        if (table.clickable(row, column))
            table.cellClicked(row, column);
    }
    // The cell under a point of the table's own, a pinned one first (the last drawn on top).
    function cellUnder(position: point): point {
        for (const pinned of [pinnedEndColumns, pinnedLabels]) {
            if (pinned.visible && pinned.contains(table.mapToItem(pinned, position))) {
                const cell = pinned.cellAtPos(table.mapToItem(pinned.contentItem, position), false);
                return Qt.point(cell.x, cell.y);
            }
        }
        const cell = table.cellAtPos(table.mapToItem(table.contentItem, position), false);
        return Qt.point(cell.x, cell.y);
    }
    function clickableUnder(position: point): bool {
        const cell = table.cellUnder(position);
        return table.clickable(cell.y, cell.x);
    }
    // A click chooses a figure; it does not take the keyboard focus, whose ring would then show.
    pointerNavigationEnabled: false
    // One handler for the clicks and one for the pointer's shape, rather than an area in each of the
    // hundreds of cells: a cell is created whenever it scrolls into view.
    TapHandler {
        onTapped: eventPoint => {
            const cell = table.cellUnder(eventPoint.position);
            table.choose(cell.y, cell.x);
        }
    }
    HoverHandler {
        id: hover

        cursorShape: hover.hovered && table.clickableUnder(hover.point.position) ? Qt.PointingHandCursor
                                                                                 : Qt.ArrowCursor
    }
    Accessible.role: Accessible.Table
    // What a screen reader says as the focus reaches the grid or its cell moves.
    Accessible.name: table.keyCellText
    model: table.grid
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // From the layout's own width, not the content's: that passes through nothing while the grid is
    // rebuilt, and the bar would flash at every load.
    readonly property bool overflows: width > 0 && layoutWidth > width + 0.5
    // Room under the last row for the scroll bar, which would otherwise cover the totals.
    implicitHeight: table.grid.rows * rowHeight + (overflows ? horizontalBar.height : 0)
    // Kept in sight while the grid is wider than its place, so that a cut column reads as more to see.
    ScrollBar.horizontal: ScrollBar {
        id: horizontalBar

        policy: table.overflows ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    function columnWidth(column: int): real {
        return column === 0 ? table.labelWidth : Math.max(table.figureWidths[column - 1] ?? 0, table.figureShare);
    }
    columnWidthProvider: column => table.columnWidth(column)
    rowHeightProvider: () => table.rowHeight
    // A resize lays the columns out again. A new grid's measures need no layout of their own: the
    // table lays a reset model out at its next polish, after them, and forcing it here would load
    // every cell at once inside the model's reset.
    property bool measuring: false
    property bool rowsMoved: false
    onLayoutWidthChanged: if (!measuring) table.layOutAgain()

    function layOutAgain() {
        table.forceLayout();
        pinnedLabels.forceLayout();
        pinnedEndColumns.forceLayout();
    }

    // The share that, given to every column needing no more, fills `room` with the wider columns at
    // their own widths.
    function shareOut(room, widths) {
        const wide = widths.slice().sort((a, b) => b - a);
        let left = room;
        for (let taken = 0; taken < wide.length; ++taken) {
            const share = left / (wide.length - taken);
            if (share >= wide[taken])
                return share;
            left -= wide[taken];
        }
        return 0;
    }

    FontMetrics {
        id: cellMetrics

        font.pixelSize: 13
        font.weight: Font.Bold
    }
    // Each column's widest text with its marker, measured in the boldest weight a cell takes, with
    // its margins.
    function measureColumns(): bool {
        const widest = table.grid.widestCells(cellMetrics.font);
        const label = (widest[0] ?? 0) + 16;
        const figures = [];
        for (let column = 1; column < widest.length; ++column)
            figures.push(Math.max(table.grid.figureColumnWidth, Math.ceil(widest[column] + 16)));
        const labelWidth = Math.ceil(label);
        const same = labelWidth === table.labelWidth && figures.length === table.figureWidths.length
                     && figures.every((width, column) => width === table.figureWidths[column]);
        table.measuring = true;
        table.figureWidths = figures;
        table.fittedWidth = figures.reduce((sum, width) => sum + width, labelWidth);
        table.labelWidth = labelWidth;
        table.measuring = false;
        // A new grid keeps the key cell where it still exists.
        table.moveKeyCell(0, 0);
        ++table.gridRevision;
        return !same;
    }
    Connections {
        target: table.grid

        function onModelReset() {
            table.measureColumns();
        }
        // Rows added or taken: the table lays itself out at its next polish, with the new widths,
        // after the change that made them rather than inside it.
        function onRowsInserted() {
            table.rowsMoved = true;
        }
        function onRowsRemoved() {
            table.rowsMoved = true;
        }
        // Rewritten in place: the cells stay, and only new widths move them.
        function onMeasuresChanged() {
            if (table.measureColumns() && !table.rowsMoved)
                table.layOutAgain();
            table.rowsMoved = false;
        }
        function onDataChanged() {
            ++table.gridRevision;
        }
    }
    Component.onCompleted: table.measureColumns()

    // A large company's grid is hundreds of rows, built as they scroll into view, so a cell is kept
    // light: a plain text, a marker of two plain dots, and no pointer area of its own.
    component Cell: Rectangle {
        id: cell

        required property string display
        required property int fontWeight
        required property bool alignRight
        required property int colorRole
        required property int shade
        required property bool highlighted
        required property int markerCount
        required property color markerColor
        required property string accessibleText
        required property int row
        required property int column
        // The key cell's outline, drawn by the cell itself: a ring of its own in every cell would
        // cost more than the cell.
        property bool keyCell: false
        // Lines between rows only: none under the last.
        property bool lastRow: false

        color: shade === GridStyle.Header ? Qt.alpha(AppTheme.primaryContainer, 0.3)
             : shade === GridStyle.Total ? Qt.alpha(AppTheme.surfaceContainerHighest, 0.5)
             : highlighted ? Qt.alpha(AppTheme.primary, 0.08) : "transparent"
        border.width: cell.keyCell ? 2 : 0
        border.color: AppTheme.focusRing

        Text {
            id: cellText

            objectName: "cellText"
            anchors.verticalCenter: parent.verticalCenter
            // The columns are measured to hold their widest text and marker: nothing to cut.
            x: cell.alignRight ? cell.width - 8 - width : 8
            text: cell.display
            textFormat: Text.PlainText
            font.weight: cell.fontWeight
            font.pixelSize: 13
            color: cell.colorRole === GridStyle.Primary ? AppTheme.primary
                 : cell.colorRole === GridStyle.Elevated ? AppTheme.elevatedText
                 : cell.colorRole === GridStyle.Critical ? AppTheme.criticalText : AppTheme.onSurface
        }
        StatusMarker {
            id: marker

            objectName: "cellMarker"
            visible: cell.markerCount > 0
            anchors.verticalCenter: parent.verticalCenter
            x: cell.alignRight ? cellText.x - 4 - width : cellText.x + cellText.width + 4
            count: cell.markerCount
            color: cell.markerColor
        }
        Accessible.role: Accessible.Cell
        Accessible.name: cell.accessibleText

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            visible: !cell.lastRow
            color: AppTheme.outlineVariant
        }
    }

    delegate: Cell {
        implicitHeight: table.rowHeight
        keyCell: table.activeFocus && row === table.keyRow && column === table.keyColumn
        lastRow: row === table.rows - 1
    }

    // The width of the grid's pinned last columns, and which edges keep their columns in view: only
    // while a week still shows between them (a label wider than that scrolls with the weeks).
    readonly property real endColumnsWidth: {
        let width = 0;
        const columns = table.figureWidths.length + 1;
        for (let column = columns - table.grid.pinnedEndColumns; column < columns; ++column)
            width += table.columnWidth(column);
        return width;
    }
    readonly property bool endColumnsPinned: table.overflows && table.grid.pinnedEndColumns > 0
                                             && table.endColumnsWidth + table.grid.figureColumnWidth <= table.width
    readonly property bool labelsPinned: table.overflows && table.labelWidth + table.grid.figureColumnWidth
                                         + (table.endColumnsPinned ? table.endColumnsWidth : 0) <= table.width

    // While the grid scrolls sideways, the rows' labels stay at its left edge and its pinned last
    // columns at its right: a table over each edge, on the same grid, showing only those columns and
    // following this one's rows. Their cells hide the figures that pass under them.
    component PinnedEdge: TableView {
        id: edge

        // The grid's table, which this edge lies over.
        required property var owner
        required property bool atRight
        required property bool shown
        // From the measures, which follow every new grid.
        readonly property int columns: edge.owner.figureWidths.length + 1
        readonly property int firstPinned: edge.columns - edge.owner.grid.pinnedEndColumns

        function holds(column: int): bool {
            return edge.atRight ? column >= edge.firstPinned : column === 0;
        }

        // Over the table, not in its content, which scrolls.
        parent: edge.owner
        visible: edge.shown
        x: edge.atRight ? edge.owner.width - edge.width : 0
        width: edge.atRight ? edge.owner.endColumnsWidth : edge.owner.labelWidth
        height: edge.owner.height - edge.owner.ScrollBar.horizontal.height
        interactive: false
        clip: true
        contentY: edge.owner.contentY
        // None while hidden: its cells cost as much as the grid's own.
        model: edge.shown ? edge.owner.grid : null
        columnWidthProvider: column => edge.holds(column) ? edge.owner.columnWidth(column) : 0
        rowHeightProvider: () => edge.owner.rowHeight

        // Opaque under its cells, whose own colour is a tint or nothing.
        Rectangle {
            parent: edge
            z: -1
            anchors.fill: parent
            color: AppTheme.surfaceContainerLow
        }
        // The line along which the figures pass.
        Rectangle {
            parent: edge
            x: edge.atRight ? 0 : edge.width - width
            width: 1
            height: parent.height
            color: AppTheme.outlineVariant
        }

        // Written out: within an inline component, Qt 6.4 does not make the component by itself.
        delegate: Component {
            Cell {
                implicitHeight: edge.owner.rowHeight
                keyCell: edge.owner.activeFocus && row === edge.owner.keyRow && column === edge.owner.keyColumn
                lastRow: row === edge.owner.rows - 1
                // The same cells as the grid's own, which a screen reader already reads.
                Accessible.ignored: true
            }
        }
    }
    PinnedEdge {
        id: pinnedLabels

        objectName: "pinnedLabels"
        owner: table
        atRight: false
        shown: table.labelsPinned
    }
    // Last, so drawn over the labels' edge.
    PinnedEdge {
        id: pinnedEndColumns

        objectName: "pinnedEndColumns"
        owner: table
        atRight: true
        shown: table.endColumnsPinned
    }
}
