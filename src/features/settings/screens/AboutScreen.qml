import QtQuick
import QtQuick.Controls
import Pellmore

// The about page as a route of its own: no sidebar, so never a "show menu" button.
Page {
    objectName: "aboutScreen"
    background: Rectangle { color: AppTheme.background }
    // The page is named for assistive technology after the view it holds.
    Accessible.name: content.title

    AboutContent {
        id: content

        anchors.fill: parent
    }
}
