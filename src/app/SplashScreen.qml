import QtQuick
import QtQuick.Controls
import Pellmore

// The first route: the product's mark while the stored key decides where to go.
Page {
    id: page

    objectName: "splashScreen"
    background: Rectangle { color: AppTheme.background }
    Accessible.name: "Pellmore"

    SplashController {
        id: controller
    }

    Component.onCompleted: controller.requestCheckAuth()

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(content.implicitHeight, height)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content

            anchors.centerIn: parent

            Label {
                objectName: "splashIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: Icons.family
                font.pixelSize: 80
                text: Icons.analytics
                color: AppTheme.primary
            }
            Item { width: 1; height: 24 }
            Label {
                objectName: "splashTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Pellmore"
                font.pixelSize: Typography.headlineMedium
                color: AppTheme.onBackground
            }
            Item { width: 1; height: 8 }
            Label {
                objectName: "splashSubtitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Refill Accounting")
                font.pixelSize: Typography.bodyLarge
                color: AppTheme.secondaryText
            }
            Item { width: 1; height: 32 }
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: true
            }
        }
    }
}
