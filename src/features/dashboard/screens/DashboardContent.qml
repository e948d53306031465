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
                model: DashboardViewsModel {
                    part: DashboardViewsModel.Cards
                }

                QuickNavCard {
                    required property string name
                    required property string label
                    required property string cardSubtitle
                    required property string symbolName
                    required accent

                    objectName: name + "Card"
                    symbol: Icons[symbolName]
                    title: label
                    subtitle: cardSubtitle
                    onClicked: home.inputs.navigate(name)
                }
            }
        }
    }
}
