import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pellmore

// A month view's header button: a symbol, its name for the tooltip and screen readers with its
// shortcut, and, while what it started is under way (an export's file being made), a spinner in
// place of the symbol.
ToolButton {
    id: button

    required property string symbol
    required property string label
    required property string shortcutText
    property bool busy: false

    font.family: Icons.family
    font.pixelSize: 24
    Material.foreground: AppTheme.onBackground
    text: button.busy ? "" : button.symbol
    ToolTip.visible: button.hovered || button.visualFocus
    ToolTip.text: button.label + " (" + button.shortcutText + ")"
    Accessible.name: button.label
    Accessible.description: button.busy ? qsTranslate("AnalysisView", "Preparing the file") : ""
    // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    FocusRing {
        shown: button.visualFocus
    }
    BusyIndicator {
        objectName: "exportSpinner"
        anchors.centerIn: parent
        width: 28
        height: 28
        padding: 2
        visible: button.busy
        running: button.busy
    }
}
