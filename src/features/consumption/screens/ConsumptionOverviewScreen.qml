import QtQuick
import QtQuick.Controls
import Pellmore

// The overview as a route of its own: the current month, and no sidebar to bring back.
Page {
    objectName: "consumptionScreen"
    background: Rectangle { color: AppTheme.background }

    ConsumptionOverviewContent {
        anchors.fill: parent
    }
}
