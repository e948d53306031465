import QtQuick
import QtQuick.Controls
import Pellmore

// The overview's right panel for the selected ingredient: its month figures, then its weekday-by-week
// grid.
Item {
    id: detail

    required property ConsumptionOverviewState overview

    Column {
        id: summary

        width: parent.width
        spacing: 4

        Row {
            width: parent.width

            Label {
                objectName: "summaryName"
                width: parent.width - summaryQuantity.width
                text: detail.overview.selectedItem
                elide: Text.ElideRight
                font.bold: true
                font.pixelSize: Typography.titleMedium
                color: AppTheme.onSurface
            }
            Label {
                id: summaryQuantity

                objectName: "summaryQuantity"
                text: detail.overview.summaryQuantity
                font.bold: true
                font.pixelSize: Typography.titleMedium
                color: AppTheme.onSurface
            }
        }
        Label {
            objectName: "summaryDetails"
            text: detail.overview.summaryDetails
            font.pixelSize: Typography.bodySmall
            color: AppTheme.secondaryText
        }
        MonthChangeLine {
            objectName: "monthChange"
            trend: detail.overview.trend
        }
        TrendChart {
            objectName: "trendChart"
            width: parent.width
            trend: detail.overview.trend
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
        objectName: "noWeeksText"
        visible: !detail.overview.hasWeeks
        anchors.centerIn: parent
        text: qsTr("No data for this period")
        color: AppTheme.secondaryText
    }
    Flickable {
        visible: detail.overview.hasWeeks
        anchors.top: divider.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: weekDayGrid.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        AnalysisGrid {
            id: weekDayGrid

            width: parent.width
            height: implicitHeight
            grid: detail.overview.grid
        }
    }
}
