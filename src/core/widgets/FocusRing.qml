import QtQuick
import Pellmore

// The outline around the item that has the keyboard focus, the same in every screen. Placed as a
// child of the item (or given `target`), it follows the item's shape and shows only while the item
// has the focus. On the sidebar's dark background it is drawn in `color` white instead.
Rectangle {
    id: ring

    property Item target: parent
    // Controls pass `visualFocus`, which a mouse click does not raise.
    property bool shown: ring.target !== null && ring.target.activeFocus
    property int inset: 0

    objectName: "focusRing"
    x: ring.inset - 2
    y: ring.inset - 2
    width: (ring.target ? ring.target.width : 0) - 2 * ring.inset + 4
    height: (ring.target ? ring.target.height : 0) - 2 * ring.inset + 4
    z: 100
    visible: ring.shown
    radius: 6
    color: "transparent"
    border.width: 2
    border.color: AppTheme.focusRing
    Accessible.ignored: true
}
