import QtQuick
import QtQuick.Controls
import Pellmore

// Asks before forgetting the session; a click outside the dialog is a "Cancel".
Dialog {
    id: dialog

    objectName: "logoutDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("Confirm Logout")

    Label {
        objectName: "logoutQuestion"
        text: qsTr("Are you sure you want to logout?")
    }

    footer: DialogButtonBox {
        Button {
            objectName: "logoutCancelButton"
            flat: true
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        RaisedButton {
            objectName: "logoutConfirmButton"
            text: qsTr("Logout")
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }

    onAccepted: AuthController.requestLogout()
}
