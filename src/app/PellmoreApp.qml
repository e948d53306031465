import QtQuick
import QtQuick.Controls
import Pellmore

// The application root: every screen is a route, and every route change replaces the whole stack.
Item {
    id: root

    readonly property var routes: ({
            "/": splashPage,
            "/pairing": pairingPage,
            "/dashboard": dashboardPage,
            "/consumption": consumptionPage,
            "/by-machine-type": byMachineTypePage,
            "/by-operator": byOperatorPage,
            "/about": aboutPage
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

        RoutePlaceholder { route: "/consumption" }
    }
    Component {
        id: byMachineTypePage

        RoutePlaceholder { route: "/by-machine-type" }
    }
    Component {
        id: byOperatorPage

        RoutePlaceholder { route: "/by-operator" }
    }
    Component {
        id: aboutPage

        AboutScreen {}
    }
    Component {
        id: unknownPage

        RoutePlaceholder { route: Navigator.currentRoute }
    }
}
