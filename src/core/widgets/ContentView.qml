import QtQuick
import Pellmore

// The base of every view of the dashboard's content area: the view inputs, and the header whose
// "Show menu" button appears while the sidebar is hidden and the view can bring it back. A view's
// own children fill the body, 16 pixels below the header; its header buttons go to `actions`.
Item {
    id: view

    // Given by the dashboard once the view is created; a view shown on its own keeps the defaults.
    property ViewInputs inputs: ViewInputs {}
    property string title
    // Under the title: what the view shows, such as its month.
    property string subtitle
    property string note
    default property alias body: bodyArea.data
    // Room kept below the body, for a bar that must not cover it.
    property int bottomInset: 0
    property alias actions: header.trailing

    ViewHeader {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        title: view.title
        subtitle: view.subtitle
        note: view.note
        showMenuButton: !view.inputs.sidebarVisible && view.inputs.canToggleSidebar
        menuTooltip: qsTr("Show menu")
        onMenuRequested: view.inputs.toggleSidebar()
    }

    Item {
        id: bodyArea

        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: view.bottomInset
    }
}
