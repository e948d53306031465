import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// One ingredient's forecast: the quantity expected and its 80 % interval, beside the chosen month,
// the same month a year before and, once the month forecast is over, what it was. The columns are
// laid out as ForecastContent's headings. The first row of a category carries the category's name
// above it.
ItemDelegate {
    id: row

    required property int index
    required property string itemName
    required property string expected
    required property string interval
    required property string lastMonth
    required property string sameMonthLastYear
    required property string actual
    required property bool selected
    required property string accessibleText
    required property string category
    required property bool firstOfCategory
    // Whether the actual's column is shown at all.
    property bool showsActual: false
    // The quieter figures' colour, which must still read on the selected row's surface.
    readonly property color quietText: row.selected ? AppTheme.onSecondaryContainer : AppTheme.secondaryText
    // The category's name's height, written by the name itself: the content item is created late, so
    // the background cannot name what is inside it.
    property real headingHeight: 0

    objectName: "forecastRow" + index
    padding: 8
    // The list keeps the keyboard: its arrows move between rows and Enter selects.
    focusPolicy: Qt.NoFocus
    Accessible.name: row.accessibleText
    // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
    Accessible.onPressAction: if (row.enabled) row.clicked()
    Accessible.selected: row.selected

    // A plain surface rather than the style's ripple, as the unusual refills' rows.
    background: Rectangle {
        // Under the category's name, which is no part of the row's surface.
        y: row.firstOfCategory ? row.topPadding + row.headingHeight + 4 : 0
        height: parent.height - y
        color: row.selected ? AppTheme.secondaryContainer
                            : row.down ? AppTheme.surfaceContainerHighest
                                       : row.hovered ? AppTheme.surfaceContainerHigh : "transparent"
        radius: 4
    }

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            visible: row.firstOfCategory
            onHeightChanged: row.headingHeight = height
            topPadding: row.index === 0 ? 0 : 8
            text: row.category
            font.weight: Font.DemiBold
            color: AppTheme.primary
            Accessible.role: Accessible.Heading
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            component Figure: Label {
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                Accessible.ignored: true
            }

            Label {
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                text: row.itemName
                font.weight: row.selected ? Font.DemiBold : Font.Normal
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Figure {
                text: row.expected !== "" ? row.expected : "–"
                font.weight: Font.DemiBold
                font.pixelSize: Typography.figures
            }
            Figure {
                Layout.preferredWidth: 3
                text: row.interval
                color: row.quietText
            }
            Figure {
                text: row.lastMonth
            }
            Figure {
                text: row.sameMonthLastYear
                color: row.quietText
            }
            Figure {
                visible: row.showsActual
                text: row.actual
            }
        }
    }
}
