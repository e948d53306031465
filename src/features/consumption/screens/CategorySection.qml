pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// One category of the ingredient panel: its band, then its ingredients' tiles.
Column {
    id: section

    required property string categoryName
    required property string categoryIcon
    required property int itemCount
    required property string total
    required property var tiles
    // A filter hides some tiles; the count and total still cover the whole section.
    property bool filtered: false

    signal select(string itemName)

    objectName: "categorySection"
    padding: 8
    spacing: 6

    RowLayout {
        width: section.width - 2 * section.padding
        spacing: 8

        Label {
            visible: section.categoryIcon !== ""
            text: section.categoryIcon
            font.pixelSize: 20
        }
        Label {
            objectName: "sectionTitle"
            text: section.categoryName
            font.bold: true
            color: AppTheme.onSurface
            elide: Text.ElideRight
            // Its whole name when there is room; the badge follows it.
            Layout.maximumWidth: Math.max(0, section.width - 2 * section.padding - 180)
        }
        Rectangle {
            objectName: "sectionBadge"
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: badgeText.implicitHeight + 4
            radius: height / 2
            color: Qt.alpha(AppTheme.primary, 0.12)

            Label {
                id: badgeText

                anchors.centerIn: parent
                text: section.itemCount
                font.pixelSize: Typography.labelSmall
                color: AppTheme.primary
            }
        }
        Item { Layout.fillWidth: true }
        Label {
            objectName: "sectionTotal"
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: section.total
            font.bold: true
            color: AppTheme.onSurface
            ToolTip.visible: section.filtered && totalHover.hovered
            ToolTip.text: qsTr("Total of the whole section, ingredients hidden by the filter included")

            HoverHandler {
                id: totalHover
            }
        }
    }

    Repeater {
        model: section.tiles

        IngredientTile {
            required property var modelData

            width: section.width - 2 * section.padding
            itemName: modelData.itemName
            quantity: modelData.quantity
            details: modelData.details
            statusDots: modelData.statusDots
            statusColor: modelData.statusColor
            selected: modelData.selected
            onClicked: section.select(modelData.itemName)
        }
    }
}
