pragma ComponentBehavior: Bound
import QtQuick

// The status marker: one dot for "elevated", two for "critical", nothing for normal.
Row {
    id: marker

    property int count: 0
    property color color

    spacing: 1

    Repeater {
        model: marker.count

        Rectangle {
            width: 6
            height: 6
            radius: 3
            color: marker.color
        }
    }
}
