import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pellmore

// The header row of a content view: the "show menu" button while the sidebar is hidden, then the
// view's title with what it shows under it (a month view's month: the sidebar that chooses it may be
// hidden).
Item {
    id: header

    property string title
    property string subtitle
    // A line under the subtitle: how old the figures shown are; empty for none.
    property string note
    property bool showMenuButton: false
    property string menuTooltip
    default property alias trailing: trailingRow.data

    signal menuRequested

    implicitHeight: Math.max(48, row.implicitHeight)

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 0

        ToolButton {
            id: menuButton

            objectName: "showMenuButton"
            visible: header.showMenuButton
            font.family: Icons.family
            font.pixelSize: 24
            // Its own colour, not the window's style's: it follows a change of theme at once.
            Material.foreground: AppTheme.onBackground
            text: Icons.menu
            ToolTip.visible: menuButton.hovered || menuButton.visualFocus
            ToolTip.text: header.menuTooltip
            onClicked: header.menuRequested()
            Accessible.name: header.menuTooltip
            // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
            Accessible.onPressAction: if (menuButton.enabled) menuButton.clicked()

            FocusRing {
                shown: menuButton.visualFocus
            }
        }
        Item {
            visible: header.showMenuButton
            implicitWidth: 8
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter

            Label {
                objectName: "viewTitle"
                width: parent.width
                text: header.title
                elide: Text.ElideRight
                font.pixelSize: Typography.headlineSmall
                color: AppTheme.onBackground
            }
            Label {
                objectName: "viewSubtitle"
                width: parent.width
                visible: header.subtitle !== ""
                text: header.subtitle
                elide: Text.ElideRight
                font.pixelSize: Typography.bodyMedium
                color: AppTheme.secondaryText
            }
            Label {
                objectName: "viewNote"
                width: parent.width
                visible: header.note !== ""
                text: header.note
                elide: Text.ElideRight
                font.pixelSize: Typography.bodySmall
                color: AppTheme.secondaryText
            }
        }
        Row {
            id: trailingRow

            Layout.alignment: Qt.AlignVCenter
        }
    }
}
