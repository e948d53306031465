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
    // A bar: its fill, its placeholder or warning, and its month's initial. The pointer, the tooltip
    // and the focus ring are the chart's, one each, placed on the bar they concern: the twelve bars
    // are created again whenever a selection follows an empty chart.
    component Bar: Item {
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
        // Chosen as a click on it would choose it.
        Accessible.onPressAction: chart.trend.chooseMonth(bar.index)
        onIsKeyChanged: if (bar.isKey) chart.keyBarText = bar.Accessible.name
        Component.onCompleted: if (bar.isKey) chart.keyBarText = bar.Accessible.name
        onTooltipChanged: if (bar.isKey) chart.keyBarText = bar.Accessible.name
        width: chart.barWidth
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
            border.width: chart.hoveredIndex === bar.index ? 1 : 0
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
        Text {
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
        Text {
            objectName: "trendBarInitial"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: bar.initial
            textFormat: Text.PlainText
            font.pixelSize: Typography.labelSmall
            font.bold: bar.selected
            color: bar.selected ? AppTheme.onSurface : AppTheme.secondaryText
        }
    }

    readonly property real barWidth: (chart.width - chart.barSpacing * 11) / 12
    // The bar under the pointer, -1 for none.
    readonly property int hoveredIndex: {
        if (!barArea.containsMouse)
            return -1;
        const index = Math.floor(barArea.mouseX / (chart.barWidth + chart.barSpacing));
        const inBar = barArea.mouseX - index * (chart.barWidth + chart.barSpacing) < chart.barWidth;
        return inBar && index >= 0 && index < bars.count ? index : -1;
    }
    // The bar whose tooltip shows: the hovered one, else the key bar while the chart has the focus.
    readonly property int tipIndex: chart.hoveredIndex >= 0 ? chart.hoveredIndex : chart.activeFocus ? chart.keyIndex : -1
    readonly property Item tipBar: chart.barAt(chart.tipIndex)
    // The bar the tooltip last showed for: hidden, it fades out there with its text, rather than
    // empty over the middle of the chart.
    property int shownTipIndex: -1
    onTipIndexChanged: if (chart.tipIndex >= 0) chart.shownTipIndex = chart.tipIndex
    readonly property Item shownTipBar: chart.barAt(chart.shownTipIndex)
    // The chart's one tooltip, for whoever checks what it tells.
    readonly property ToolTip barTip: barTip
    readonly property Item keyBar: chart.barAt(chart.keyIndex)

    // The bar at an index, or null where there is none (yet).
    function barAt(index: int): Item {
        return index >= 0 && index < bars.count ? bars.itemAt(index) : null;
    }

    function barData(index: int, role: int): var {
        return chart.trend.chart.data(chart.trend.chart.index(index, 0), role);
    }

    Row {
        id: barRow

        objectName: "trendBars"
        y: scaleLabel.height + 4
        width: parent.width
        spacing: chart.barSpacing

        Repeater {
            id: bars

            model: chart.trend.chart
            delegate: Bar {}
        }
    }
    MouseArea {
        id: barArea

        anchors.fill: barRow
        hoverEnabled: true
        cursorShape: chart.hoveredIndex < 0 || chart.barData(chart.hoveredIndex, TrendChartModel.SelectedRole)
                     ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: if (chart.hoveredIndex >= 0) chart.trend.chooseMonth(chart.hoveredIndex)
    }
    ToolTip {
        id: barTip

        objectName: "trendTooltip"
        parent: chart.shownTipBar ?? chart
        visible: chart.tipBar !== null
        text: chart.shownTipBar ? chart.barData(chart.shownTipIndex, TrendChartModel.TooltipRole) : ""
        // The theme's inverse colours, opaque: the style's translucent grey let the bars show through.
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
