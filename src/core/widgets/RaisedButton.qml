import QtQuick
import QtQuick.Controls
import Pellmore

// The house's raised button: filled with the primary colour, rounded, with an optional symbol.
Button {
    id: control

    property string symbol: ""
    readonly property color foreground: enabled ? AppTheme.onPrimary
                                                : Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g,
                                                          AppTheme.onSurface.b, 0.38)

    leftPadding: AppTheme.buttonPaddingHorizontal
    rightPadding: AppTheme.buttonPaddingHorizontal
    topPadding: AppTheme.buttonPaddingVertical
    bottomPadding: AppTheme.buttonPaddingVertical
    // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
    Accessible.onPressAction: if (control.enabled) control.clicked()

    contentItem: Row {
        spacing: 8

        Label {
            visible: control.symbol !== ""
            anchors.verticalCenter: parent.verticalCenter
            font.family: Icons.family
            font.pixelSize: 18
            text: control.symbol
            color: control.foreground
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font.pixelSize: Typography.labelLarge
            font.weight: Font.Medium
            color: control.foreground
        }
    }

    background: Rectangle {
        implicitHeight: 40
        radius: AppTheme.buttonRadius
        color: !control.enabled ? Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.12)
                                : control.down ? Qt.darker(AppTheme.primary, 1.15)
                                : control.hovered ? Qt.lighter(AppTheme.primary, 1.08) : AppTheme.primary

        Rectangle {
            // the raised look: a faint edge under the button
            z: -1
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, control.enabled ? 0.15 : 0)
        }
    }
}
