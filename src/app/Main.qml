import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pellmore

// The main window. The application root appears once start-up has completed.
ApplicationWindow {
    id: window

    objectName: "mainWindow"
    title: "Pellmore"
    width: 1280
    height: 800
    // Shown once there is something to show: a start-up that fails opens no window at all.
    visible: AppStartup.ready || AppStartup.slow
    color: AppTheme.background

    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.background
    Material.foreground: AppTheme.onBackground

    Loader {
        anchors.fill: parent
        active: AppStartup.ready
        sourceComponent: PellmoreApp {}
    }

    Label {
        anchors.centerIn: parent
        visible: AppStartup.slow && !AppStartup.ready
        text: qsTr("Waiting for the system keychain…")
        color: AppTheme.onSurfaceVariant
    }
}
