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

        Loader {
            id: content

            objectName: "dashboardContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A new view each time the index changes; the sidebar flag only rebinds the same one.
            sourceComponent: [homeView, consumptionView, machineTypeView, operatorView,
                aboutView][dashboardState.contentIndex]
        }
    }

    // The view inputs, given to whichever view is loaded.
    Binding {
        target: content.item
        property: "sidebarVisible"
        value: dashboardState.sidebarVisible
        when: content.item !== null
    }
    Binding {
        target: content.item
        property: "canToggleSidebar"
        value: true
        when: content.item !== null
    }
    Binding {
        target: content.item
        property: "year"
        value: dashboardState.selectedYear
    }
    Binding {
        target: content.item
        property: "month"
        value: dashboardState.selectedMonth
    }
    Connections {
        target: content.item
        ignoreUnknownSignals: true

        function onToggleSidebar() {
            dashboardState.toggleSidebar();
        }
        function onNavigate(index: int) {
            dashboardState.selectView(index);
        }
    }

    Component {
        id: homeView

        DashboardContent {}
    }
    Component {
        id: consumptionView

        ViewPlaceholder { title: qsTr("Consumption") }
    }
    Component {
        id: machineTypeView

        ViewPlaceholder { title: qsTr("Analysis by Machine Type") }
    }
    Component {
        id: operatorView

        ViewPlaceholder { title: qsTr("Analysis by Operator") }
    }
    Component {
        id: aboutView

        AboutContent {}
    }
}
