pragma ComponentBehavior: Bound
import QtQuick
import Pellmore

// A surface with rounded corners and a soft shadow under it.
Item {
    id: card

    default property alias content: body.data
    property int padding: 16
    property int radius: AppTheme.cardRadius
    property color color: AppTheme.surfaceContainerLow
    // The shadow: black at `shadowOpacity`, `shadowOffset` downwards, spread over about `shadowBlur`.
    property real shadowOpacity: 0.05
    property int shadowOffset: 2
    property int shadowBlur: 10

    implicitWidth: body.childrenRect.width + 2 * padding
    implicitHeight: body.childrenRect.height + 2 * padding

    Repeater {
        // A few widening, fading outlines stand in for a blurred shadow.
        model: 4

        Rectangle {
            required property int index
            readonly property real spread: card.shadowBlur * (index + 1) / 8

            x: -spread
            y: card.shadowOffset - spread
            width: card.width + 2 * spread
            height: card.height + 2 * spread
            radius: card.radius + spread
            color: Qt.rgba(0, 0, 0, card.shadowOpacity * (4 - index) / 4)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: card.color
        border.color: Qt.rgba(0, 0, 0, AppTheme.dark ? 0 : 0.04)
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.margins: card.padding
    }
}
