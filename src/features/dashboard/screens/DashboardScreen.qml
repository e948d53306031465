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
            views: screen.views
        }

        // A new view each time the view changes; the sidebar flag only rebinds the same one. A view
        // is given its inputs as it is created, so it loads its month as soon as it is complete.
        Item {
            id: content

            property Item item: null
            readonly property int shownView: dashboardState.contentView

            objectName: "dashboardContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onShownViewChanged: show()
            Component.onCompleted: show()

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
                content.item = screen.entryFor(content.shownView).component.createObject(content, properties);
            }
        }
    }

    // The ingredient that the next view is opened on.
    property string pendingItem

    ViewInputs {
        id: viewInputs

        year: dashboardState.selectedYear
        month: dashboardState.selectedMonth
        sidebarVisible: dashboardState.sidebarVisible
        canToggleSidebar: true
        views: screen.views
        onToggleSidebar: dashboardState.toggleSidebar()
        onNavigate: view => dashboardState.selectView(view)
        onOpenItem: (view, itemName) => {
            screen.pendingItem = itemName;
            dashboardState.selectView(view);
        }
        onSelectMonth: (year, month) => dashboardState.selectMonth(year, month)
    }

    function entryFor(view: int): DashboardViewEntry {
        for (let i = 0; i < screen.views.length; ++i) {
            if (screen.views[i].view === view)
                return screen.views[i];
        }
        return screen.views[0];
    }

    // Every view of the dashboard. Adding one takes a DashboardState.View value, an entry here and
    // the view's own file.
    readonly property list<DashboardViewEntry> views: [
        DashboardViewEntry {
            view: DashboardState.Home
            name: "home"
            symbol: Icons.dashboard
            label: qsTr("Dashboard")
            component: homeView
        },
        DashboardViewEntry {
            view: DashboardState.Consumption
            name: "consumption"
            symbol: Icons.barChart
            label: qsTr("Consumption")
            cardSubtitle: qsTr("Overview")
            cardAccent: "#2196F3"
            component: consumptionView
        },
        DashboardViewEntry {
            view: DashboardState.ByMachineType
            name: "machineType"
            symbol: Icons.coffeeMaker
            label: qsTr("By Machine Type")
            cardSubtitle: qsTr("Analysis by Machine Type")
            cardAccent: "#795548"
            component: machineTypeView
        },
        DashboardViewEntry {
            view: DashboardState.ByOperator
            name: "operator"
            symbol: Icons.person
            label: qsTr("By Operator")
            cardSubtitle: qsTr("Analysis by Operator")
            cardAccent: "#009688"
            component: operatorView
        },
        DashboardViewEntry {
            view: DashboardState.UnusualRefills
            name: "unusual"
            symbol: Icons.queryStats
            label: qsTr("Unusual refills")
            cardSubtitle: qsTr("Out of line with each operator's history")
            cardAccent: "#E65100"
            component: unusualView
        },
        DashboardViewEntry {
            view: DashboardState.About
            name: "about"
            symbol: Icons.info
            label: qsTr("About")
            inFooter: true
            component: aboutView
        }
    ]

    Component {
        id: homeView

        DashboardContent {}
    }
    Component {
        id: consumptionView

        ConsumptionOverviewContent {}
    }
    Component {
        id: machineTypeView

        ByMachineTypeContent {}
    }
    Component {
        id: operatorView

        ByOperatorContent {}
    }
    Component {
        id: unusualView

        UnusualRefillsContent {}
    }
    Component {
        id: aboutView

        AboutContent {}
    }
}
