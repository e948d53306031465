import QtQuick
import QtQuick.Controls
import Pellmore

// Stands in for a screen that is not built yet, naming its route.
Page {
    id: page

    required property string route

    background: Rectangle { color: AppTheme.background }
    Accessible.name: page.route

    Label {
        anchors.centerIn: parent
        text: page.route
        font.pixelSize: 22
        color: AppTheme.onSurfaceVariant
    }
}
