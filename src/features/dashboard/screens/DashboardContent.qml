import QtQuick
import QtQuick.Controls
import Pellmore

// The dashboard's home page: one card per analysis.
Item {
    id: home

    property int year
    property int month
    property bool sidebarVisible: true
    // Whether whoever shows this view can show the sidebar again (its toggleSidebar is handled).
    property bool canToggleSidebar: false

    signal toggleSidebar
    signal navigate(int index)

    ViewHeader {
        id: header

        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Dashboard")
        showMenuButton: !home.sidebarVisible && home.canToggleSidebar
        menuTooltip: qsTr("Show menu")
        onMenuRequested: home.toggleSidebar()
    }

    ScrollView {
        id: scroll

        anchors.top: header.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth

        Flow {
            objectName: "cardFlow"
            x: 24
            y: 24
            width: scroll.availableWidth - 48
            spacing: 24
            bottomPadding: 24

            QuickNavCard {
                objectName: "consumptionCard"
                symbol: Icons.barChart
                accent: "#2196F3"
                title: qsTr("Consumption")
                subtitle: qsTr("Overview")
                onClicked: home.navigate(1)
            }
            QuickNavCard {
                objectName: "machineTypeCard"
                symbol: Icons.coffeeMaker
                accent: "#795548"
                title: qsTr("By Machine Type")
                subtitle: qsTr("Analysis by Machine Type")
                onClicked: home.navigate(2)
            }
            QuickNavCard {
                objectName: "operatorCard"
                symbol: Icons.person
                accent: "#009688"
                title: qsTr("By Operator")
                subtitle: qsTr("Analysis by Operator")
                onClicked: home.navigate(3)
            }
        }
    }
}
