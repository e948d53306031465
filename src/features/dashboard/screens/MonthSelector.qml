import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// The selected month with buttons to move it; forward stops at the current month.
Item {
    id: selector

    property string label
    property bool canGoForward: false
    // The months the buttons lead to, which name them for assistive technology.
    property string previousLabel
    property string nextLabel

    signal previousMonth
    signal nextMonth

    implicitHeight: box.implicitHeight + 16

    Rectangle {
        id: box

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        implicitHeight: row.implicitHeight + 8
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.10)

        RowLayout {
            id: row

            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.topMargin: 4
            anchors.bottomMargin: 4

            ToolButton {
                id: previousButton

                objectName: "previousMonthButton"
                implicitWidth: 32
                implicitHeight: 32
                padding: 4
                contentItem: ChevronSymbol {
                    text: Icons.chevronLeft
                }
                onClicked: selector.previousMonth()
                Accessible.name: qsTr("Go to %1").arg(selector.previousLabel)
                // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
                Accessible.onPressAction: if (previousButton.enabled) previousButton.clicked()
                ToolTip.visible: previousButton.hovered || previousButton.visualFocus
                ToolTip.text: qsTr("Go to %1").arg(selector.previousLabel) + " (" + previousShortcut.nativeText + ")"

                FocusRing {
                    shown: previousButton.visualFocus
                    border.color: "white"
                }
            }
            Label {
                objectName: "monthLabel"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: selector.label
                color: "white"
                font.weight: Font.Medium
            }
            ToolButton {
                id: nextButton

                objectName: "nextMonthButton"
                implicitWidth: 32
                implicitHeight: 32
                padding: 4
                enabled: selector.canGoForward
                contentItem: ChevronSymbol {
                    objectName: "nextMonthSymbol"
                    text: Icons.chevronRight
                }
                onClicked: selector.nextMonth()
                Accessible.name: qsTr("Go to %1").arg(selector.nextLabel)
                // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
                Accessible.onPressAction: if (nextButton.enabled) nextButton.clicked()
                ToolTip.visible: nextButton.hovered || nextButton.visualFocus
                ToolTip.text: qsTr("Go to %1").arg(selector.nextLabel) + " (" + nextShortcut.nativeText + ")"

                FocusRing {
                    shown: nextButton.visualFocus
                    border.color: "white"
                }
            }
        }
    }

    // Anywhere in the window, as long as the selector shows: the text fields do not take Alt+arrows.
    Shortcut {
        id: previousShortcut

        sequence: "Alt+Left"
        onActivated: selector.previousMonth()
    }
    Shortcut {
        id: nextShortcut

        sequence: "Alt+Right"
        enabled: selector.canGoForward
        onActivated: selector.nextMonth()
    }

    // Drawn here rather than by the ToolButton: Material paints a disabled button's text in its own
    // hint colour, which is dark on the sidebar's brown.
    component ChevronSymbol: Label {
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Icons.family
        font.pixelSize: 20
        color: enabled ? AppTheme.onSidebarMuted : Qt.rgba(1, 1, 1, 0.24)
    }
}
