import QtQuick
import QtQuick.Controls
import Pellmore

// The application root: every screen is a route, and every route change replaces the whole stack.
Item {
    id: root

    readonly property var routes: ({
            [Routes.splash]: splashPage,
            [Routes.pairing]: pairingPage,
            [Routes.dashboard]: dashboardPage,
            [Routes.consumption]: consumptionPage,
            [Routes.byMachineType]: byMachineTypePage,
            [Routes.byOperator]: byOperatorPage,
            [Routes.about]: aboutPage
        })

    function pageFor(route: string): Component {
        return root.routes[route] ?? unknownPage;
    }

    StackView {
        id: stack

        objectName: "routeStack"
        anchors.fill: parent
        initialItem: root.pageFor(Navigator.currentRoute)

        replaceEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
        }
        replaceExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 }
        }
    }

    Connections {
        target: Navigator

        function onCurrentRouteChanged() {
            stack.replace(null, root.pageFor(Navigator.currentRoute));
        }
    }

    Component {
        id: splashPage

        SplashScreen {}
    }
    Component {
        id: pairingPage

        PairingScreen {}
    }
    Component {
        id: dashboardPage

        DashboardScreen {}
    }
    Component {
        id: consumptionPage

        ConsumptionOverviewScreen {}
    }
    Component {
        id: byMachineTypePage

        ByMachineTypeScreen {}
    }
    Component {
        id: byOperatorPage

        ByOperatorScreen {}
    }
    Component {
        id: aboutPage

        AboutScreen {}
    }
    Component {
        id: unknownPage

        UnknownRoutePage { route: Navigator.currentRoute }
    }
}
