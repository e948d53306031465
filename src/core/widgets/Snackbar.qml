import QtQuick
import QtQuick.Controls
import Pellmore

// A short message at the bottom of the window that goes away by itself.
Popup {
    id: snackbar

    property string text
    property int duration: 2000

    function show(text: string) {
        snackbar.text = text;
        open();
        timer.restart();
    }

    parent: Overlay.overlay
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height - 24 : 0
    closePolicy: Popup.NoAutoClose
    padding: 0
    modal: false
    focus: false

    background: Rectangle {
        radius: 4
        color: AppTheme.inverseSurface
    }

    contentItem: Label {
        objectName: "snackbarText"
        text: snackbar.text
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        color: AppTheme.inverseOnSurface
        font.pixelSize: Typography.bodyMedium
    }

    Timer {
        id: timer

        interval: snackbar.duration
        onTriggered: snackbar.close()
    }
}
