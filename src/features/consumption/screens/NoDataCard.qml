import QtQuick
import QtQuick.Controls
import Pellmore

// A month without figures: the inbox symbol over "No data for this period", in a card (the overview)
// or on the page itself with a larger symbol (the week-grid views).
Item {
    id: noData

    property bool framed: true

    Card {
        objectName: "noDataCard"
        anchors.centerIn: parent
        visible: noData.framed
        width: message.width + 2 * padding
        height: message.height + 2 * padding
        padding: 32
    }
    Column {
        id: message

        anchors.centerIn: parent
        spacing: noData.framed ? 12 : 16

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: Icons.family
            font.pixelSize: noData.framed ? 48 : 64
            text: Icons.inbox
            color: AppTheme.outline
        }
        Label {
            objectName: "noDataText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No data for this period")
            font.pixelSize: Typography.bodyLarge
            color: AppTheme.secondaryText
        }
    }
}
