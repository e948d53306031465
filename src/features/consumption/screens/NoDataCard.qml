import QtQuick
import QtQuick.Controls
import Pellmore

// A month without figures.
Item {
    Card {
        objectName: "noDataCard"
        anchors.centerIn: parent
        padding: 32

        Column {
            spacing: 12

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: Icons.family
                font.pixelSize: 48
                text: Icons.inbox
                color: AppTheme.grey(400)
            }
            Label {
                objectName: "noDataText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("No data for this period")
                font.pixelSize: Typography.bodyLarge
                color: AppTheme.grey(600)
            }
        }
    }
}
