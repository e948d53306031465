import QtQuick
import QtQuick.Controls
import Pellmore

// A card on the home page that opens one of the analyses.
Card {
    id: card

    property string symbol
    property string title
    property string subtitle
    property color accent

    signal clicked

    width: 240
    padding: 20
    color: AppTheme.surfaceContainerLow

    Column {
        width: card.width - 2 * card.padding

        Rectangle {
            width: symbolLabel.implicitWidth + 16
            height: symbolLabel.implicitHeight + 16
            radius: 8
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.10)

            Label {
                id: symbolLabel

                anchors.centerIn: parent
                font.family: Icons.family
                font.pixelSize: 28
                text: card.symbol
                color: AppTheme.readableToneFor(card.accent, AppTheme.dark)
            }
        }
        Item { width: 1; height: 16 }
        Label {
            objectName: "cardTitle"
            width: parent.width
            // A long title takes a second line before it is cut.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: card.title
            font.pixelSize: Typography.titleMedium
            font.bold: true
            color: AppTheme.onSurface
        }
        Item { width: 1; height: 4 }
        Label {
            width: parent.width
            wrapMode: Text.WordWrap
            text: card.subtitle
            font.pixelSize: Typography.bodyMedium
            color: AppTheme.secondaryText
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }

    activeFocusOnTab: true
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            card.clicked();
        }
    }
    Accessible.role: Accessible.Button
    Accessible.name: card.title
    Accessible.description: card.subtitle
    Accessible.onPressAction: card.clicked()

    // Beside the card's content, not in it: the content's size makes the card's.
    FocusRing {
        parent: card
        radius: card.radius + 2
    }
}
