import QtQuick
import QtQuick.Controls
import Pellmore

// Stands in for an analysis view that is not built yet: it shows the view inputs it receives, so
// the period and sidebar flow can be followed.
ContentView {
    id: view

    Label {
        objectName: "placeholderInputs"
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: "year " + view.inputs.year + " · month " + view.inputs.month + " · sidebarVisible "
            + view.inputs.sidebarVisible
        color: AppTheme.onSurfaceVariant
    }
}
