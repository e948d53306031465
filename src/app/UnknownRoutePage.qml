import QtQuick
import QtQuick.Controls
import Pellmore

// The page of a route name that no screen answers to. Only a mistake in the code leads here (every
// route is named in Routes), so it says plainly that there is no such page, and which name was asked.
Page {
    id: page

    required property string route

    objectName: "unknownRoutePage"
    background: Rectangle { color: AppTheme.background }
    Accessible.role: Accessible.StaticText
    Accessible.name: title.text + ". " + description.text

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 520)
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            font.family: Icons.family
            font.pixelSize: 64
            text: Icons.warning
            color: AppTheme.onSurfaceVariant
        }
        Label {
            id: title

            objectName: "unknownRouteTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Page not found")
            font.pixelSize: Typography.headlineSmall
            color: AppTheme.onBackground
        }
        Label {
            id: description

            objectName: "unknownRouteText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("No page is named %1.").arg(page.route)
            color: AppTheme.secondaryText
        }
    }
}
