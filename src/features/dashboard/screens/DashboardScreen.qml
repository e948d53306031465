import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// The main screen once activated: the sidebar beside the view chosen in it, for the selected month.
Page {
    id: screen

    objectName: "dashboardScreen"
    readonly property alias dashboard: dashboardState
    readonly property alias currentView: content.item

    background: Rectangle { color: AppTheme.background }
    Accessible.name: qsTr("Dashboard")
    focus: true

    DashboardState {
        id: dashboardState
    }

    // Control itself, also where the usual modifier is Command.
    Shortcut {
        sequence: Qt.platform.os === "osx" ? "Meta+B" : "Ctrl+B"
        context: Qt.WindowShortcut
        autoRepeat: true
        onActivated: dashboardState.toggleSidebar()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            objectName: "sidebar"
            visible: dashboardState.sidebarVisible
            Layout.fillHeight: true
            Layout.preferredWidth: 250
            dashboard: dashboardState
        }

        // A new view each time the view changes; the sidebar flag only rebinds the same one. A view
        // is given its inputs as it is created, so it loads its month as soon as it is complete.
        Item {
            id: content

            property Item item: null
            readonly property string shownView: dashboardState.contentView

            objectName: "dashboardContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The first view once the screen is complete, its inputs with it: the binding's first
            // value comes before, and a view made then was made again.
            property bool complete: false
            onShownViewChanged: if (content.complete) show()
            Component.onCompleted: {
                content.complete = true;
                show();
            }

            // The view left is hidden at once and destroyed a frame later: freeing a view of
            // hundreds of items in the same moment as creating the next one kept the window from
            // answering for their sum.
            property Item retired: null
            Timer {
                id: retiring

                interval: 16
                onTriggered: content.dropRetired()
            }
            function dropRetired() {
                if (content.retired)
                    content.retired.destroy();
                content.retired = null;
            }

            function show() {
                content.dropRetired();
                if (content.item) {
                    content.item.visible = false;
                    content.retired = content.item;
                    retiring.restart();
                }
                const properties = {
                    inputs: viewInputs,
                    width: Qt.binding(() => content.width),
                    height: Qt.binding(() => content.height)
                };
                // Given once, to the view that was asked for with it.
                if (screen.pendingItem !== "")
                    properties.openItem = screen.pendingItem;
                screen.pendingItem = "";
                content.item = views.content(content.shownView).createObject(content, properties);
            }
        }
    }

    // The ingredient that the next view is opened on.
    property string pendingItem

    // Whatever the part, it makes a view's content from the list of views.
    DashboardViewsModel {
        id: views
    }

    ViewInputs {
        id: viewInputs

        chosenMonth: dashboardState.chosenMonth
        sidebarVisible: dashboardState.sidebarVisible
        canToggleSidebar: true
        onToggleSidebar: dashboardState.toggleSidebar()
        onNavigate: view => dashboardState.selectView(view)
        onOpenItem: (view, itemName) => {
            screen.pendingItem = itemName;
            dashboardState.selectView(view);
        }
    }
}
