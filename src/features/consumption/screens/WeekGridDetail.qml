import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// The right panel of the machine-type and operator views for the selected ingredient: its month
// figures, its week grid and, for a chosen figure, the machines behind it (cards created as they
// scroll into view).
Item {
    id: detail

    required property WeekGridViewState analysis

    Column {
        id: summary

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
            font.pixelSize: 13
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

        anchors.top: summary.bottom
        anchors.topMargin: 12
        width: parent.width
        height: 1
        color: AppTheme.outlineVariant
    }
    Label {
        objectName: "noGridText"
        visible: !detail.analysis.hasGrid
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

            readonly property WeekGridViewState analysis: (ListView.view as MachineCardList).analysis

            width: ListView.view.width
            spacing: 0

            AnalysisGrid {
                objectName: "weekGrid"
                width: parent.width
                height: implicitHeight
                grid: heading.analysis.grid
                onCellClicked: (row, column) => heading.analysis.chooseCell(row, column)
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
                            required property var modelData

                            text: modelData.text
                            textColor: modelData.color
                            color: modelData.background
                        }
                    }
                }
            }
        }
    }
}
