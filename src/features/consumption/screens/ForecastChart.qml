pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pellmore

// The selected ingredient's months, oldest first, then the month forecast: its expected quantity as
// an outlined bar and its 80 % interval as a whisker over it. A gap where the back office has no
// month. Hovering a bar, or moving to it with the arrow keys, tells its figure.
Item {
    id: chart

    required property ForecastChartModel model
    readonly property int plotHeight: 96
    readonly property int barSpacing: 4

    implicitHeight: scaleLabel.height + 4 + chart.plotHeight + 2 + 16

    // The bar that the arrow keys move: it starts on the forecast, the last one.
    property int keyIndex: bars.count - 1
    property string keyBarText: chart.keyBar ? chart.keyBar.Accessible.name : ""

    activeFocusOnTab: true
    Keys.onLeftPressed: chart.keyIndex = Math.max(0, chart.keyIndex - 1)
    Keys.onRightPressed: chart.keyIndex = Math.min(bars.count - 1, chart.keyIndex + 1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Home) {
            event.accepted = true;
            chart.keyIndex = 0;
        } else if (event.key === Qt.Key_End) {
            event.accepted = true;
            chart.keyIndex = bars.count - 1;
        }
    }
    Accessible.role: Accessible.Chart
    // Named before its bars come (the months still being read), as after.
    Accessible.name: chart.keyBarText !== "" ? chart.keyBarText : qsTr("The ingredient's months and its forecast")

    Label {
        id: scaleLabel

        objectName: "forecastScale"
        text: chart.model.scaleText
        font.pixelSize: Typography.labelSmall
        color: AppTheme.secondaryText
    }
    Rectangle {
        y: scaleLabel.height + 4 + chart.plotHeight
        width: parent.width
        height: 1
        color: AppTheme.outlineVariant
    }

    readonly property real barWidth: bars.count > 0 ? (chart.width - chart.barSpacing * (bars.count - 1)) / bars.count : 0

    component Bar: Item {
        id: bar

        required property int index
        required property string initial
        required property string tooltip
        required property real heightRatio
        required property real lowRatio
        required property real highRatio
        required property int kind
        required property bool yearStart

        readonly property bool isForecast: bar.kind === ForecastChartModel.Forecast
        objectName: "forecastBar" + bar.index
        Accessible.role: Accessible.StaticText
        Accessible.name: bar.tooltip
        width: chart.barWidth
        height: chart.plotHeight + 2 + 16

        Rectangle {
            objectName: "forecastBarFill"
            visible: bar.kind !== ForecastChartModel.Gap
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 24)
            height: Math.max(2, bar.heightRatio * chart.plotHeight)
            radius: 2
            color: bar.isForecast ? AppTheme.tertiaryContainer : AppTheme.primaryContainer
            border.width: bar.isForecast || chart.hoveredIndex === bar.index ? 1 : 0
            border.color: bar.isForecast ? AppTheme.tertiary : AppTheme.onSurface
        }
        // The 80 % interval: a line from its bottom to its top, with a cap at each end.
        Item {
            objectName: "forecastInterval"
            visible: bar.isForecast
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 24) - 6
            y: chart.plotHeight - bar.highRatio * chart.plotHeight
            height: Math.max(2, (bar.highRatio - bar.lowRatio) * chart.plotHeight)

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 2
                height: parent.height
                color: AppTheme.tertiary
            }
            Rectangle {
                width: parent.width
                height: 2
                color: AppTheme.tertiary
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 2
                color: AppTheme.tertiary
            }
        }
        Text {
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: bar.initial
            textFormat: Text.PlainText
            font.pixelSize: Typography.labelSmall
            font.bold: bar.isForecast || bar.yearStart
            color: bar.isForecast ? AppTheme.onSurface : AppTheme.secondaryText
        }
    }

    // The bar under the pointer, -1 for none.
    readonly property int hoveredIndex: {
        if (!barArea.containsMouse || bars.count === 0)
            return -1;
        const index = Math.floor(barArea.mouseX / (chart.barWidth + chart.barSpacing));
        return index >= 0 && index < bars.count ? index : -1;
    }
    readonly property int tipIndex: chart.hoveredIndex >= 0 ? chart.hoveredIndex : chart.activeFocus ? chart.keyIndex : -1
    readonly property Item tipBar: chart.barAt(chart.tipIndex)
    readonly property Item keyBar: chart.barAt(chart.keyIndex)
    // The chart's one tooltip, for whoever checks what it tells.
    readonly property ToolTip barTip: barTip

    function barAt(index: int): Item {
        return index >= 0 && index < bars.count ? bars.itemAt(index) : null;
    }

    Row {
        id: barRow

        objectName: "forecastBars"
        y: scaleLabel.height + 4
        width: parent.width
        spacing: chart.barSpacing

        Repeater {
            id: bars

            model: chart.model
            delegate: Bar {}
            onCountChanged: chart.keyIndex = bars.count - 1
        }
    }
    MouseArea {
        id: barArea

        anchors.fill: barRow
        hoverEnabled: true
    }
    ToolTip {
        id: barTip

        objectName: "forecastTooltip"
        parent: chart.tipBar ?? chart
        visible: chart.tipBar !== null
        text: chart.tipBar ? chart.tipBar.Accessible.name : ""
        contentItem: Label {
            text: barTip.text
            font: barTip.font
            color: AppTheme.inverseOnSurface
        }
        background: Rectangle {
            color: AppTheme.inverseSurface
            radius: 4
        }
    }
    FocusRing {
        parent: chart.keyBar ?? chart
        shown: chart.activeFocus && chart.keyBar !== null
        radius: 4
    }
}
