import QtQuick
import QtQuick.Controls
import Pellmore

// One entry of the sidebar: full white and bold when it is the current view.
ItemDelegate {
    id: entry

    property string symbol
    property string label
    // The name of the view that it selects.
    property string view
    property bool selected: false

    // The scrolling area the entry is in, if any: in a short window the entry the keyboard reaches
    // comes into sight.
    property Flickable scrollArea: null

    signal selectView(string view)

    width: parent ? parent.width : implicitWidth
    leftPadding: 24
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    hoverEnabled: true
    // An item delegate takes no focus from Tab unless told.
    focusPolicy: Qt.StrongFocus

    readonly property color foreground: selected ? "white" : AppTheme.onSidebarMuted

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: 8
        color: entry.selected ? Qt.rgba(1, 1, 1, 0.10) : entry.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
    }

    contentItem: Row {
        spacing: 16

        Label {
            anchors.verticalCenter: parent.verticalCenter
            font.family: Icons.family
            font.pixelSize: 22
            text: entry.symbol
            color: entry.foreground
        }
        Label {
            objectName: "navLabel"
            anchors.verticalCenter: parent.verticalCenter
            // Beside the 22-pixel symbol and the row's spacing; a long label takes a second line.
            width: Math.max(0, entry.availableWidth - 22 - 16)
            wrapMode: Text.WordWrap
            text: entry.label
            font.pixelSize: Typography.bodyLarge
            font.bold: entry.selected
            color: entry.foreground
        }
    }

    onClicked: entry.selectView(entry.view)
    onActiveFocusChanged: {
        const area = entry.scrollArea;
        if (!entry.activeFocus || !area)
            return;
        const top = entry.mapToItem(area.contentItem, 0, 0).y;
        area.contentY = Math.max(Math.min(area.contentY, top), top + entry.height - area.height);
    }
    Keys.onReturnPressed: entry.clicked()
    Keys.onEnterPressed: entry.clicked()

    Accessible.name: entry.label
    // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
    Accessible.onPressAction: if (entry.enabled) entry.clicked()
    Accessible.role: Accessible.PageTab
    Accessible.selectable: true
    Accessible.selected: entry.selected

    FocusRing {
        shown: entry.visualFocus
        inset: 6
        border.color: "white"
    }
}
