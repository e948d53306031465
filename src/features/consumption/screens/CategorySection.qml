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
    required property IngredientTilesModel tiles
    // A filter hides some tiles; the count and total still cover the whole section.
    property bool filtered: false
    // No tile is selected and this is the first section: its first tile is the one Tab stops at.
    property bool firstTabStop: false
    // The section's total and its tiles' quantities share one right-aligned column of this width,
    // inset by the tiles' padding.
    readonly property int figureColumnWidth: 80
    readonly property int tilePadding: 10

    signal select(string itemName)
    // The arrow keys went past the first or the last tile of the section.
    signal leave(bool forward)
    // A tile took the keyboard focus: the list keeps it in sight.
    signal tileFocused(Item tile)

    // The tile that Tab stops at takes the focus; false when the section does not hold it.
    function focusTabStop(): bool {
        for (let i = 0; i < tileRepeater.count; ++i) {
            const tile = tileRepeater.itemAt(i) as IngredientTile;
            if (tile && tile.tabStop) {
                tile.forceActiveFocus(Qt.TabFocusReason);
                return true;
            }
        }
        return false;
    }
    // The section's first or last tile takes the focus; false when it has none.
    function focusEdge(first: bool): bool {
        if (tileRepeater.count === 0)
            return false;
        tileRepeater.itemAt(first ? 0 : tileRepeater.count - 1).forceActiveFocus(Qt.TabFocusReason);
        return true;
    }

    objectName: "categorySection"
    padding: 8
    spacing: 6

    // The column places its children at its left edge, whatever its padding: the band starts there
    // and ends where the tiles do, so that its total ends where their quantities do.
    RowLayout {
        width: section.width - section.padding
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
            Layout.preferredWidth: section.figureColumnWidth
            Layout.rightMargin: section.tilePadding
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

    // The section's own model, kept by the panel: another selection, month or filter changes the
    // tiles in place instead of creating them all again.
    Repeater {
        id: tileRepeater

        model: section.tiles

        IngredientTile {
            id: tileItem

            required property int index
            required itemName
            required quantity
            required details
            required statusDots
            required statusColor
            required selected
            required accessibleName

            // Inset from the band's start by the column's padding, placed by hand (see the band).
            x: section.padding
            width: section.width - 2 * section.padding
            padding: section.tilePadding
            quantityWidth: section.figureColumnWidth
            tabStop: selected || (section.firstTabStop && index === 0)
            onClicked: section.select(itemName)
            onMoveRequested: forward => {
                const next = tileItem.index + (forward ? 1 : -1);
                if (next >= 0 && next < tileRepeater.count)
                    tileRepeater.itemAt(next).forceActiveFocus(Qt.TabFocusReason);
                else
                    section.leave(forward);
            }
            onActiveFocusChanged: if (activeFocus) section.tileFocused(tileItem)
        }
    }
}
