pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pellmore

// The selected ingredient's month totals over the twelve months that end with the view's month: a
// bar per month, the view's month highlighted, a gap where the back office has no month, a warning
// where a month could not be fetched. Hovering a bar tells its figure; clicking it asks for its month.
Item {
    id: chart

    required property IngredientTrend trend
    readonly property int plotHeight: 64
    readonly property int barSpacing: 6

    implicitHeight: scaleLabel.height + 4 + chart.plotHeight + 2 + 16

    // The bar that the arrow keys move and Enter or Space chooses: it starts on the view's month, the
    // last of the twelve.
    property int keyIndex: 11
    property string keyBarText

    activeFocusOnTab: true
    Keys.onLeftPressed: chart.keyIndex = Math.max(0, chart.keyIndex - 1)
    Keys.onRightPressed: chart.keyIndex = Math.min(bars.count - 1, chart.keyIndex + 1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            chart.trend.chooseMonth(chart.keyIndex);
        }
    }
    Accessible.role: Accessible.Chart
    Accessible.name: chart.keyBarText

    Label {
        id: scaleLabel

        objectName: "trendScale"
        text: chart.trend.scaleText
        font.pixelSize: Typography.labelSmall
        color: AppTheme.secondaryText
    }
    Rectangle {
        id: baseline

        y: scaleLabel.height + 4 + chart.plotHeight
        width: parent.width
        height: 1
        color: AppTheme.outlineVariant
    }
    Row {
        objectName: "trendBars"
        y: scaleLabel.height + 4
        width: parent.width
        spacing: chart.barSpacing

        Repeater {
            id: bars

            model: chart.trend.chart

            Item {
                id: bar

                required property int index
                required property string initial
                required property string tooltip
                required property real heightRatio
                required property int barState
                required property bool selected

                objectName: "trendBar" + bar.index
                readonly property bool isKey: bar.index === chart.keyIndex
                Accessible.role: Accessible.Button
                Accessible.name: bar.tooltip !== "" ? bar.tooltip : bar.initial
                onIsKeyChanged: if (bar.isKey) chart.keyBarText = bar.Accessible.name
                Component.onCompleted: if (bar.isKey) chart.keyBarText = bar.Accessible.name
                width: (chart.width - chart.barSpacing * 11) / 12
                height: chart.plotHeight + 2 + 16

                Rectangle {
                    objectName: "trendBarFill"
                    visible: bar.barState === TrendChartModel.Value
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 18
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 28)
                    // A month at zero still shows a sliver, unlike a gap.
                    height: Math.max(2, bar.heightRatio * chart.plotHeight)
                    radius: 2
                    color: bar.selected ? AppTheme.primary : AppTheme.primaryContainer
                    // The hovered bar is outlined: a change of colour would read as the selection.
                    border.width: barArea.containsMouse ? 1 : 0
                    border.color: AppTheme.onSurface
                }
                Rectangle {
                    objectName: "trendBarLoading"
                    visible: bar.barState === TrendChartModel.Loading
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 18
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, 28)
                    height: chart.plotHeight / 4
                    radius: 2
                    color: AppTheme.surfaceContainerHighest
                }
                Label {
                    objectName: "trendBarWarning"
                    visible: bar.barState === TrendChartModel.Warning
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 20
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: Icons.family
                    font.pixelSize: 16
                    text: Icons.warning
                    color: AppTheme.error
                }
                Label {
                    objectName: "trendBarInitial"
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: bar.initial
                    font.pixelSize: Typography.labelSmall
                    font.bold: bar.selected
                    color: bar.selected ? AppTheme.onSurface : AppTheme.secondaryText
                }
                MouseArea {
                    id: barArea

                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: bar.selected ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: chart.trend.chooseMonth(bar.index)
                }
                ToolTip.visible: barArea.containsMouse || (chart.activeFocus && bar.isKey)
                ToolTip.text: bar.tooltip
                onTooltipChanged: if (bar.isKey) chart.keyBarText = bar.Accessible.name

                FocusRing {
                    shown: chart.activeFocus && bar.isKey
                    radius: 4
                }
            }
        }
    }
}
