import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// One ingredient's month figures; tinted and outlined while it is the selected one.
ItemDelegate {
    id: tile

    property string itemName
    property string quantity
    property string details
    property int statusDots: 0
    property color statusColor
    property bool selected: false
    property int quantityWidth: 80
    // Name, quantity and status in words, for assistive technology.
    property string accessibleName
    // The one tile of the panel that Tab stops at; the arrow keys move between the others.
    property bool tabStop: false

    // The arrow keys ask for the tile before or after this one.
    signal moveRequested(bool forward)

    objectName: "tile_" + itemName
    padding: 10
    hoverEnabled: true
    // The tile that has the focus stays a Tab stop until the focus leaves it, though another one is
    // selected now: an item cannot stop taking the focus from Tab while it holds it.
    focusPolicy: tile.tabStop || tile.activeFocus ? Qt.StrongFocus : Qt.ClickFocus

    Keys.onReturnPressed: tile.clicked()
    Keys.onEnterPressed: tile.clicked()
    Keys.onUpPressed: tile.moveRequested(false)
    Keys.onDownPressed: tile.moveRequested(true)

    Accessible.name: tile.accessibleName
    // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
    Accessible.onPressAction: if (tile.enabled) tile.clicked()
    Accessible.role: Accessible.ListItem
    Accessible.selectable: true
    Accessible.selected: tile.selected

    background: Rectangle {
        radius: 8
        color: tile.selected ? Qt.alpha(AppTheme.primary, 0.10)
                             : tile.hovered ? Qt.alpha(AppTheme.onSurface, 0.04) : AppTheme.surface
        border.width: tile.selected ? 2 : 0
        border.color: AppTheme.primary
    }

    // Placed by hand rather than by a column and a row layout, which size themselves only at the next
    // frame: the panel's list, seeing tiles shorter than they are, created sections past its end. No
    // ids in here: Qt could then not skip the style's own content.
    contentItem: Item {
        implicitHeight: children[0].implicitHeight + 2 + children[1].implicitHeight

        Item {
            width: parent.width
            implicitHeight: Math.max(children[0].implicitHeight, children[1].implicitHeight)

            Label {
                objectName: "tileName"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - tile.quantityWidth
                // The marker sits in the padding before the name.
                leftPadding: tile.statusDots > 0 ? children[0].width + 6 : 0
                text: tile.itemName
                elide: Text.ElideRight
                font.weight: tile.selected ? Font.Bold : Font.Medium
                color: AppTheme.onSurface

                StatusMarker {
                    anchors.verticalCenter: parent.verticalCenter
                    count: tile.statusDots
                    color: tile.statusColor
                }
            }
            Label {
                objectName: "tileQuantity"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: tile.quantityWidth
                horizontalAlignment: Text.AlignRight
                text: tile.quantity
                color: AppTheme.onSurface
            }
        }
        Label {
            objectName: "tileDetails"
            y: parent.children[0].implicitHeight + 2
            width: parent.width
            elide: Text.ElideRight
            text: tile.details
            font.pixelSize: Typography.bodySmall
            color: AppTheme.secondaryText
        }
    }

    // Inside the tile's edge: the list clips what passes it.
    FocusRing {
        shown: tile.visualFocus
        inset: 2
        radius: 8
    }
}
