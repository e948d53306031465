import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// One ingredient's forecast: the quantity expected and its 80 % interval, beside the chosen month,
// the same month a year before and, once the month forecast is over, what it was. The columns are
// laid out as ForecastContent's headings.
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
    // Whether the actual's column is shown at all.
    property bool showsActual: false

    objectName: "forecastRow" + index
    padding: 8
    Accessible.name: row.accessibleText
    Accessible.selected: row.selected

    // A plain surface rather than the style's ripple, as the unusual refills' rows.
    background: Rectangle {
        color: row.selected ? AppTheme.secondaryContainer
                            : row.down ? AppTheme.surfaceContainerHighest
                                       : row.hovered ? AppTheme.surfaceContainerHigh : "transparent"
        radius: 4
    }

    contentItem: RowLayout {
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
            color: AppTheme.secondaryText
        }
        Figure {
            text: row.lastMonth
        }
        Figure {
            text: row.sameMonthLastYear
            color: AppTheme.secondaryText
        }
        Figure {
            visible: row.showsActual
            text: row.actual
        }
    }
}
