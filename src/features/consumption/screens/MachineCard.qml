import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// One machine behind a chosen figure: its marker, serial number, client and site, quantity and visits.
Rectangle {
    id: card

    required property string title
    required property string place
    required property string quantity
    required property string visits
    required property int markerCount
    required property color markerColor
    required property string statusText

    implicitHeight: row.implicitHeight + 20
    radius: 8
    color: AppTheme.surface
    border.color: AppTheme.outlineVariant

    Accessible.role: Accessible.ListItem
    Accessible.name: card.title + ", " + card.place + ", " + card.quantity + ", " + card.visits
                     + (card.statusText !== "" ? ", " + card.statusText : "")

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        StatusMarker {
            visible: card.markerCount > 0
            count: card.markerCount
            color: card.markerColor
        }
        Label {
            font.family: Icons.family
            font.pixelSize: 18
            text: Icons.coffeeMaker
            color: AppTheme.outline
        }
        Column {
            Layout.fillWidth: true

            Label {
                objectName: "machineTitle"
                width: parent.width
                text: card.title
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: AppTheme.onSurface
            }
            Label {
                objectName: "machinePlace"
                width: parent.width
                text: card.place
                elide: Text.ElideRight
                font.pixelSize: 12
                color: AppTheme.secondaryText
            }
        }
        Label {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: card.quantity
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }
        Label {
            Layout.preferredWidth: 40
            horizontalAlignment: Text.AlignRight
            text: card.visits
            font.pixelSize: 12
            color: AppTheme.secondaryText
        }
    }
}
