import QtQuick
import QtQuick.Controls
import Pellmore

// The analysis by machine type as a route of its own: the current month, and no sidebar to bring back.
Page {
    objectName: "byMachineTypeScreen"
    background: Rectangle { color: AppTheme.background }

    ByMachineTypeContent {
        anchors.fill: parent
    }
}
