import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// The right panel of an analysis view for the selected ingredient: its month figures and trend, its
// grid and, where the view has them, the machines behind a chosen figure (cards created as they
// scroll into view).
Item {
    id: detail

    required property AnalysisViewState analysis

    Label {
        objectName: "noSummaryText"
        visible: !detail.analysis.hasSummary
        anchors.centerIn: parent
        text: qsTr("No data for this period")
        color: AppTheme.secondaryText
    }
    Column {
        id: summary

        visible: detail.analysis.hasSummary
        width: parent.width
        spacing: 4

        RowLayout {
            width: parent.width
            spacing: 8

            Label {
                objectName: "summaryName"
                // Its whole name when there is room; the marker follows it.
                Layout.maximumWidth: Math.max(0, summary.width - 160)
                text: detail.analysis.selectedItem
                elide: Text.ElideRight
                font.bold: true
                font.pixelSize: Typography.titleMedium
                color: AppTheme.onSurface
            }
            StatusMarker {
                objectName: "summaryMarker"
                count: detail.analysis.summaryMarkerCount
                color: detail.analysis.summaryMarkerColor
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "summaryQuantity"
                text: detail.analysis.summaryQuantity
                font.bold: true
                font.pixelSize: Typography.titleMedium
                color: AppTheme.onSurface
            }
        }
        Label {
            objectName: "summaryDetails"
            text: detail.analysis.summaryDetails
            font.pixelSize: Typography.figures
            color: AppTheme.secondaryText
        }
        MonthChangeLine {
            objectName: "monthChange"
            trend: detail.analysis.trend
        }
        TrendChart {
            objectName: "trendChart"
            width: parent.width
            trend: detail.analysis.trend
        }
    }
    Rectangle {
        id: divider

        visible: detail.analysis.hasSummary
        anchors.top: summary.bottom
        anchors.topMargin: 12
        width: parent.width
        height: 1
        color: AppTheme.outlineVariant
    }
    Label {
        objectName: "noGridText"
        visible: detail.analysis.hasSummary && !detail.analysis.hasGrid
        anchors.centerIn: parent
        text: qsTr("No data for this period")
        color: AppTheme.secondaryText
    }
    MachineCardList {
        objectName: "machineList"
        visible: detail.analysis.hasGrid
        anchors.top: divider.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        analysis: detail.analysis

        header: Column {
            id: heading

            readonly property AnalysisViewState analysis: (ListView.view as MachineCardList).analysis

            width: ListView.view.width
            spacing: 0

            // The grid's whole height in the list, of which the table covers only the part in sight:
            // a large company's grid has hundreds of rows, and the table builds the cells it shows.
            Item {
                id: gridSpace

                readonly property ListView list: heading.ListView.view as ListView
                // The part of this space inside the list's view, in its own coordinates.
                readonly property real shownTop: Math.max(0, Math.min(height, list.contentY - heading.y))
                readonly property real shownBottom: Math.max(shownTop, Math.min(height, list.contentY + list.height - heading.y))

                width: parent.width
                height: weekGrid.implicitHeight

                AnalysisGrid {
                    id: weekGrid

                    // What the table shows of the grid, and the room it grows to. An empty grid (a
                    // month being read) keeps the last one's top: a table that moves throws away the
                    // cells it keeps for reuse. Its height goes: an emptied table has no cells left
                    // to reuse, and the next grid grows in from nothing, a few rows a frame.
                    property real shownTop: 0
                    property real shownHeight: 0
                    property real wantedHeight: 0

                    Connections {
                        target: weekGrid.grid

                        function onRowsChanged() {
                            if (weekGrid.grid.rows === 0)
                                weekGrid.wantedHeight = 0;
                        }
                    }
                    // Less room is taken at once; more, four rows a frame (below).
                    onWantedHeightChanged: {
                        if (weekGrid.wantedHeight < weekGrid.shownHeight)
                            weekGrid.shownHeight = weekGrid.wantedHeight;
                    }

                    objectName: "weekGrid"
                    y: shownTop
                    width: parent.width
                    height: shownHeight
                    // The list scrolls it vertically; sideways it scrolls itself.
                    flickableDirection: Flickable.HorizontalFlick
                    grid: heading.analysis.grid
                    onCellClicked: (row, column) => heading.analysis.chooseCell(row, column)
                }
                Binding {
                    target: weekGrid
                    property: "contentY"
                    value: weekGrid.shownTop
                }
                Binding {
                    target: weekGrid
                    property: "shownTop"
                    value: gridSpace.shownTop
                    when: weekGrid.grid.rows > 0
                    restoreMode: Binding.RestoreNone
                }
                // Rounded up to four rows, the extra hidden under the list's edge: the table keeps
                // its size while the panel above it settles (the trend's lines come after the
                // figures) and while the grid scrolls.
                Binding {
                    target: weekGrid
                    property: "wantedHeight"
                    value: Math.min(gridSpace.height - gridSpace.shownTop,
                                    Math.ceil((gridSpace.shownBottom - gridSpace.shownTop) / (4 * weekGrid.rowHeight))
                                    * 4 * weekGrid.rowHeight)
                    when: weekGrid.grid.rows > 0
                    restoreMode: Binding.RestoreNone
                }
                // The table grows to its place four rows a frame: a table filled whole at once (the
                // first grid of a view, or the first after a month) creates its hundred cells in one
                // frame, and the window stops answering meanwhile.
                FrameAnimation {
                    running: weekGrid.shownHeight < weekGrid.wantedHeight
                    onTriggered: weekGrid.shownHeight = Math.min(weekGrid.wantedHeight,
                                                                 weekGrid.shownHeight + 4 * weekGrid.rowHeight)
                }
            }
            Column {
                objectName: "drillDownHeading"
                visible: heading.analysis.hasDrillDown
                width: parent.width
                topPadding: 16
                bottomPadding: 8
                spacing: 8

                Rectangle {
                    width: parent.width
                    height: 1
                    color: AppTheme.outlineVariant
                }
                RowLayout {
                    width: parent.width
                    spacing: 8

                    Column {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            objectName: "drillDownTitle"
                            width: parent.width
                            text: heading.analysis.drillDownTitle
                            elide: Text.ElideRight
                            font.bold: true
                            font.pixelSize: Typography.titleSmall
                            color: AppTheme.onSurface
                        }
                        Label {
                            objectName: "drillDownDetails"
                            text: heading.analysis.drillDownDetails
                            font.pixelSize: 12
                            color: AppTheme.secondaryText
                        }
                    }
                    Repeater {
                        model: heading.analysis.chips

                        ThresholdChip {
                            required text
                            required property color levelColor
                            required property color background

                            // The level's hue at a tone that reads, as the grid's figures have it.
                            textColor: AppTheme.readableToneFor(levelColor, AppTheme.dark)
                            color: background
                        }
                    }
                }
            }
        }
    }
}
