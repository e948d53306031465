import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pellmore

// Device activation: the code to give to an administrator, a countdown to its expiry, and what
// became of the request.
Page {
    id: page

    objectName: "pairingScreen"

    // Made for this screen and gone with it, which cancels its pairing.
    readonly property PairingController controller: PairingServices.newController(page)
    readonly property int view: controller.view
    readonly property int pairingState: controller.state

    background: Rectangle { color: AppTheme.background }
    Accessible.name: qsTr("Device Activation")

    header: ToolBar {
        Material.elevation: 0
        // The theme's accent and the text that reads on it, as the sidebar has them; the style's own
        // title colour is the window's text colour, which does not read on the primary colour.
        background: Rectangle {
            implicitHeight: 48
            color: AppTheme.primaryForAccents
        }

        Label {
            objectName: "pairingTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: qsTr("Device Activation")
            font.pixelSize: Typography.titleLarge
            color: AppTheme.onPrimaryForAccents
        }
    }

    Component.onCompleted: page.controller.requestStartPairing()

    PairingCountdown {
        id: countdown

        controller: page.controller
    }

    Flickable {
        id: flickable

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(content.height, height)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // Centred vertically; each view keeps its own side margins inside the full width.
        Item {
            id: content

            objectName: "pairingContent"
            y: Math.max(0, (flickable.height - height) / 2)
            width: flickable.width
            height: {
                switch (page.view) {
                case PairingController.Waiting:
                    return waitingViewColumn.implicitHeight;
                case PairingController.Success:
                    return successViewColumn.implicitHeight;
                case PairingController.Failure:
                    return failureViewColumn.implicitHeight;
                default:
                    return progressViewColumn.implicitHeight;
                }
            }

            Column {
                id: progressViewColumn

                objectName: "progressView"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.view === PairingController.Progress
                spacing: 16

                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: true
                }
                Label {
                    objectName: "progressText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: page.pairingState === Pairing.Claiming ? qsTr("Retrieving credentials...") : qsTr("Starting activation...")
                    font.pixelSize: Typography.bodyLarge
                    color: AppTheme.onBackground
                }
            }

            Column {
                id: waitingViewColumn

                objectName: "waitingView"
                visible: page.view === PairingController.Waiting
                x: 32
                width: parent.width - 64

                Label {
                    objectName: "instruction"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("Give this code to your administrator to activate this device.")
                    font.pixelSize: 16
                    color: AppTheme.onBackground
                }
                Item { width: 1; height: 32 }
                Rectangle {
                    objectName: "codeBox"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: code.implicitWidth + 64
                    height: code.implicitHeight + 48
                    radius: 16
                    color: Qt.alpha(AppTheme.primary, 0.1)
                    border.color: Qt.alpha(AppTheme.primary, 0.3)

                    Label {
                        id: code

                        objectName: "pairingCode"
                        anchors.centerIn: parent
                        text: page.controller.formattedCode
                        font.pixelSize: 48
                        font.bold: true
                        font.letterSpacing: 12
                        color: AppTheme.primary
                        // Spelt out: read as one word, a code is hard to copy down.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("Activation code: %1").arg(code.text.split("").join(" "))
                    }
                }
                Item { width: 1; height: 24 }
                Label {
                    objectName: "countdown"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: countdown.text
                    font.pixelSize: 14
                    color: countdown.urgent ? AppTheme.criticalText : AppTheme.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: qsTr("Time left: %1").arg(countdown.text)
                }
                Item { width: 1; height: 16 }
                ProgressBar {
                    objectName: "waitingProgress"
                    width: parent.width
                    indeterminate: true
                }
            }
            Column {
                id: successViewColumn

                objectName: "successView"
                visible: page.view === PairingController.Success
                x: 32
                width: parent.width - 64

                Label {
                    objectName: "successSymbol"
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: Icons.family
                    font.pixelSize: 64
                    text: Icons.checkCircle
                    color: Material.color(Material.Green)
                }
                Item { width: 1; height: 16 }
                Label {
                    objectName: "successText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Activation successful!")
                    font.pixelSize: Typography.bodyLarge
                    color: AppTheme.onBackground
                }
                // Activated, but the credentials could not be kept: say so, and offer a new attempt
                // rather than a dashboard that would ask for activation again at the next start.
                Column {
                    objectName: "storingFailure"
                    width: parent.width
                    visible: page.controller.storingFailed

                    Item { width: 1; height: 24 }
                    Label {
                        objectName: "storingFailureText"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: qsTr("The credentials could not be saved on this computer: %1")
                            .arg(page.controller.errorMessage)
                        font.pixelSize: 16
                        color: AppTheme.criticalText
                    }
                    Item { width: 1; height: 24 }
                    RaisedButton {
                        objectName: "storingRetryButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Retry")
                        onClicked: page.controller.requestStartPairing()
                    }
                }
            }
            Column {
                id: failureViewColumn

                objectName: "failureView"
                visible: page.view === PairingController.Failure
                x: 32
                width: parent.width - 64

                Label {
                    objectName: "failureSymbol"
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: Icons.family
                    font.pixelSize: 64
                    text: Icons.error
                    color: Material.color(Material.Red)
                }
                Item { width: 1; height: 16 }
                Label {
                    objectName: "failureText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: {
                        switch (page.pairingState) {
                        case Pairing.Rejected:
                            return qsTr("Activation rejected by administrator.");
                        case Pairing.Expired:
                            return qsTr("Activation code expired.");
                        default:
                            return page.controller.errorMessage;
                        }
                    }
                    font.pixelSize: 16
                    color: AppTheme.onBackground
                }
                Item { width: 1; height: 24 }
                RaisedButton {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Retry")
                    onClicked: page.controller.requestStartPairing()
                }
            }
        }
    }
}
