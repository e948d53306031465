import QtQuick
import QtQuick.Controls
import Pellmore

// The full-panel page shown when a view cannot reach its data: no network, or the server is
// unavailable. The button only asks the view to try again.
Item {
    id: page

    // A ConnectionError.Type
    property int errorType: ConnectionError.ServerUnavailable
    readonly property bool noNetwork: errorType === ConnectionError.NoNetwork

    signal retry

    Flickable {
        anchors.fill: parent
        anchors.margins: 32
        contentWidth: width
        contentHeight: Math.max(column.implicitHeight, height)
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            anchors.centerIn: parent
            width: Math.min(parent.width, 520)

            Label {
                objectName: "errorSymbol"
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: Icons.family
                font.pixelSize: 80
                text: page.noNetwork ? Icons.wifiOff : Icons.cloudOff
                color: AppTheme.outline
            }
            Item { width: 1; height: 24 }
            Label {
                objectName: "errorTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: page.noNetwork ? qsTr("No network connection") : qsTr("Server unavailable")
                font.pixelSize: Typography.headlineSmall
                color: AppTheme.onSurfaceVariant
            }
            Item { width: 1; height: 12 }
            Label {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: page.noNetwork
                      ? qsTr("Check your internet connection and try again.")
                      : qsTr("We're sorry, the server is temporarily unavailable. It will be back online very soon.")
                font.pixelSize: 15
                color: AppTheme.secondaryText
            }
            Item { width: 1; height: 32 }
            RaisedButton {
                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: Icons.refresh
                text: qsTr("Retry")
                onClicked: page.retry()
            }
        }
    }
}
