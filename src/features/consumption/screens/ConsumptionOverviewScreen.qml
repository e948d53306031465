import QtQuick
import QtQuick.Controls
import Pellmore

// The overview as a route of its own: the current month, and no sidebar to bring back.
Page {
    objectName: "consumptionScreen"
    background: Rectangle { color: AppTheme.background }
    // The page is named for assistive technology after the view it holds.
    Accessible.name: content.title

    ConsumptionOverviewContent {
        id: content

        anchors.fill: parent
    }
}
