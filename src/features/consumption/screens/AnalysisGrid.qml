pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pellmore

// A grid of an analysis view: the label column as wide as its widest cell, the other columns sharing
// the rest equally; under the grid's minimum width, or when a long label leaves the figures less
// than their column width, it scrolls sideways.
TableView {
    id: table

    required property GridModel grid
    // Clicking a clickable cell reports its position.
    signal cellClicked(int row, int column)

    readonly property int rowHeight: 36
    readonly property real layoutWidth: Math.max(table.grid.minimumWidth, width, table.labelledWidth)
    property real labelWidth: 60
    // The label column with every figure column at its least width; set with the label's width, as
    // the view's own column count changes in the middle of a layout.
    property real labelledWidth: 0

    objectName: "analysisGrid"
    model: table.grid
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    readonly property bool overflows: contentWidth > width
    // Room under the last row for the scroll bar, which would otherwise cover the totals.
    implicitHeight: table.grid.rows * rowHeight + (overflows ? horizontalBar.height : 0)
    // Kept in sight while the grid is wider than its place, so that a cut column reads as more to see.
    ScrollBar.horizontal: ScrollBar {
        id: horizontalBar

        policy: table.overflows ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    }

    columnWidthProvider: column => column === 0 ? table.labelWidth
                                                : (table.layoutWidth - table.labelWidth) / Math.max(1, table.columns - 1)
    rowHeightProvider: () => table.rowHeight
    onLayoutWidthChanged: forceLayout()
    onLabelWidthChanged: forceLayout()

    FontMetrics {
        id: labelMetrics

        font.pixelSize: 13
        font.weight: Font.Bold
    }
    // The widest label with its marker, measured in the boldest weight a label takes, with the
    // cell's margins.
    function measureLabels() {
        let widest = 0;
        for (let row = 0; row < table.grid.rowCount(); ++row) {
            const index = table.grid.index(row, 0);
            const markers = table.grid.data(index, GridModel.MarkerCountRole);
            const marker = markers > 0 ? markers * 7 + 6 : 0;
            widest = Math.max(widest, labelMetrics.advanceWidth(table.grid.data(index)) + marker);
        }
        const labelWidth = Math.max(60, Math.ceil(widest) + 16);
        // The room first: a wider label laid out in the old room would leave the figures none.
        table.labelledWidth = labelWidth + table.grid.figureColumnWidth * Math.max(0, table.grid.columnCount() - 1);
        table.labelWidth = labelWidth;
    }
    Connections {
        target: table.grid

        function onModelReset() {
            table.measureLabels();
        }
    }
    Component.onCompleted: table.measureLabels()

    delegate: Rectangle {
        id: cell

        required property string display
        required property int fontWeight
        required property bool alignRight
        required property int colorRole
        required property int shade
        required property bool highlighted
        required property bool clickable
        required property int markerCount
        required property color markerColor
        required property int row
        required property int column

        implicitHeight: table.rowHeight
        color: shade === GridModel.Header ? Qt.alpha(AppTheme.primaryContainer, 0.3)
             : shade === GridModel.Total ? Qt.alpha(AppTheme.surfaceContainerHighest, 0.5)
             : highlighted ? Qt.alpha(AppTheme.primary, 0.08) : "transparent"

        Row {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            layoutDirection: cell.alignRight ? Qt.RightToLeft : Qt.LeftToRight
            spacing: 6

            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - (marker.visible ? marker.width + 6 : 0))
                text: cell.display
                clip: true
                font.weight: cell.fontWeight
                font.pixelSize: 13
                color: cell.colorRole === GridModel.Primary ? AppTheme.primary
                     : cell.colorRole === GridModel.Elevated ? AppTheme.elevated
                     : cell.colorRole === GridModel.Critical ? AppTheme.critical : AppTheme.onSurface
            }
            StatusMarker {
                id: marker

                visible: cell.markerCount > 0
                anchors.verticalCenter: parent.verticalCenter
                count: cell.markerCount
                color: cell.markerColor
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppTheme.outlineVariant
        }
        MouseArea {
            anchors.fill: parent
            enabled: cell.clickable
            cursorShape: cell.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: table.cellClicked(cell.row, cell.column)
        }
    }
}
