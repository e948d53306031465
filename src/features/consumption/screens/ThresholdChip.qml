import QtQuick
import QtQuick.Controls

// A threshold of a week's quantity per visit, in its level's colour.
Rectangle {
    // Not an alias: a delegate requires it from its model's role, which an alias cannot take.
    property string text
    property color textColor

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 4
    radius: 4

    Label {
        id: label

        anchors.centerIn: parent
        text: parent.text
        font.pixelSize: 11
        color: parent.textColor
    }
}
