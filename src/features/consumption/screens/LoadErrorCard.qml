import QtQuick
import QtQuick.Controls
import Pellmore

// A load that failed for another reason than the connection: what failed, and a new attempt.
Item {
    id: errorView

    property string text

    signal retry

    Rectangle {
        objectName: "loadErrorCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 520)
        height: column.implicitHeight + 48
        radius: AppTheme.cardRadius
        // The theme's error container: light red with dark red text in the light theme, and its
        // dark counterpart in the dark one.
        color: AppTheme.errorContainer

        Column {
            id: column

            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                font.family: Icons.family
                font.pixelSize: 48
                text: Icons.error
                color: AppTheme.error
            }
            Label {
                objectName: "loadErrorTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Loading Error")
                font.bold: true
                font.pixelSize: Typography.titleMedium
                color: AppTheme.onErrorContainer
            }
            Label {
                objectName: "loadErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: errorView.text
                color: AppTheme.onErrorContainer
            }
            RaisedButton {
                objectName: "loadErrorRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: Icons.refresh
                text: qsTr("Retry")
                onClicked: errorView.retry()
            }
        }
    }
}
