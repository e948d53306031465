import QtQuick
import QtQuick.Controls
import Pellmore

// The selected ingredient's month beside the month before: the change in percent with its arrow, the
// difference and the previous figure; the tooltip names the month compared with.
Row {
    id: line

    required property IngredientTrend trend

    spacing: 6
    visible: line.trend.hasChange

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: line.trend.comparedWith

    Label {
        objectName: "changeArrow"
        anchors.verticalCenter: parent.verticalCenter
        visible: line.trend.direction !== IngredientTrend.NewThisMonth
        font.family: Icons.family
        font.pixelSize: 16
        text: line.trend.direction === IngredientTrend.Up
              ? Icons.arrowUpward
              : line.trend.direction === IngredientTrend.Down ? Icons.arrowDownward : Icons.trendingFlat
        color: AppTheme.onSurfaceVariant
    }
    Label {
        objectName: "changePercent"
        anchors.verticalCenter: parent.verticalCenter
        text: line.trend.percentText
        font.bold: true
        font.pixelSize: Typography.bodySmall
        color: AppTheme.onSurface
    }
    Label {
        objectName: "changeDifference"
        anchors.verticalCenter: parent.verticalCenter
        visible: line.trend.differenceText !== ""
        text: line.trend.differenceText
        font.pixelSize: Typography.bodySmall
        color: AppTheme.onSurface
    }
    Label {
        objectName: "changePrevious"
        anchors.verticalCenter: parent.verticalCenter
        visible: line.trend.previousText !== ""
        text: "· " + qsTr("previous month %1").arg(line.trend.previousText)
        font.pixelSize: Typography.bodySmall
        color: AppTheme.secondaryText
    }
}
