import QtQuick
import QtQuick.Controls

// A threshold of a week's quantity per visit, in its level's colour.
Rectangle {
    property alias text: label.text
    property color textColor

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 4
    radius: 4

    Label {
        id: label

        anchors.centerIn: parent
        font.pixelSize: 11
        color: parent.textColor
    }
}
