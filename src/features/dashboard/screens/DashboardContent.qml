pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pellmore

// The dashboard's home page: one card per analysis.
ContentView {
    id: home

    title: qsTr("Dashboard")

    ScrollView {
        id: scroll

        anchors.fill: parent
        contentWidth: availableWidth

        Flow {
            objectName: "cardFlow"
            x: 24
            y: 24
            width: scroll.availableWidth - 48
            spacing: 24
            bottomPadding: 24

            Repeater {
                model: home.inputs.views

                QuickNavCard {
                    required property DashboardViewEntry modelData

                    objectName: modelData.name + "Card"
                    visible: modelData.cardSubtitle !== ""
                    symbol: modelData.symbol
                    accent: modelData.cardAccent
                    title: modelData.label
                    subtitle: modelData.cardSubtitle
                    onClicked: home.inputs.navigate(modelData.view)
                }
            }
        }
    }
}
