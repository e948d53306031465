import QtQuick
import QtQuick.Controls
import Pellmore

// The analysis by operator as a route of its own: the current month, and no sidebar to bring back.
Page {
    objectName: "byOperatorScreen"
    background: Rectangle { color: AppTheme.background }
    // The page is named for assistive technology after the view it holds.
    Accessible.name: content.title

    ByOperatorContent {
        id: content

        anchors.fill: parent
    }
}
