import QtQuick

// The status marker: one dot for "elevated", two for "critical", nothing for normal. Two fixed dots
// rather than a repeater: a grid draws one in each of its label cells.
Row {
    id: marker

    property int count: 0
    property color color

    spacing: 1

    Rectangle {
        visible: marker.count >= 1
        width: 6
        height: 6
        radius: 3
        color: marker.color
    }
    Rectangle {
        visible: marker.count >= 2
        width: 6
        height: 6
        radius: 3
        color: marker.color
    }
}
