import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pellmore

// Asks before forgetting the session; a click outside the dialog is a "Cancel".
Dialog {
    id: dialog

    objectName: "logoutDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent ? parent.width - 48 : 440)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Confirm Logout")

    // A popup lives in the window's overlay, outside the screen's item tree: give it the theme itself.
    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.surfaceContainerHigh
    Material.foreground: AppTheme.onSurface
    // A dark scrim in both themes: the style's own lightens a dark window.
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.32)
    }

    Label {
        objectName: "logoutQuestion"
        text: qsTr("Are you sure you want to logout?")
    }

    footer: Item {
        implicitWidth: buttons.implicitWidth + 32
        implicitHeight: buttons.implicitHeight + 24

        Row {
            id: buttons

            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            anchors.topMargin: 8
            spacing: 8

            Button {
                id: cancelButton

                objectName: "logoutCancelButton"
                flat: true
                font.capitalization: Font.MixedCase  // the catalogue text, as written
                text: qsTr("Cancel")
                onClicked: dialog.reject()
                // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
                Accessible.onPressAction: if (cancelButton.enabled) cancelButton.clicked()
            }
            RaisedButton {
                objectName: "logoutConfirmButton"
                text: qsTr("Logout")
                onClicked: dialog.accept()
            }
        }
    }

    onAccepted: AuthController.requestLogout()
}
