import QtQuick
import QtQuick.Controls
import Pellmore

// Stands in for an analysis view that is not built yet: it receives the four view inputs and shows
// them, so the period and sidebar flow can be followed.
Item {
    id: view

    property string title
    property int year
    property int month
    property bool sidebarVisible: true
    property bool canToggleSidebar: false

    signal toggleSidebar

    ViewHeader {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        title: view.title
        showMenuButton: !view.sidebarVisible && view.canToggleSidebar
        menuTooltip: qsTr("Show menu")
        onMenuRequested: view.toggleSidebar()
    }

    Label {
        objectName: "placeholderInputs"
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: "year " + view.year + " · month " + view.month + " · sidebarVisible " + view.sidebarVisible
        color: AppTheme.onSurfaceVariant
    }
}
