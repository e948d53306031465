pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pellmore

// The dashboard's navigation column. It keeps no state: everything comes from the dashboard and the
// session.
Rectangle {
    id: sidebar

    required property DashboardState dashboard
    readonly property alias logoutDialog: logoutDialog

    implicitWidth: 250
    color: AppTheme.primaryForAccents

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            id: hideButton

            objectName: "hideMenuButton"
            Layout.alignment: Qt.AlignRight
            font.family: Icons.family
            font.pixelSize: 20
            text: Icons.menuOpen
            Material.foreground: AppTheme.onSidebarMuted
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Hide menu") + " (" + hideButton.shortcutText + ")"
            onClicked: sidebar.dashboard.hideSidebar()
            Accessible.name: qsTr("Hide menu")
            // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
            Accessible.onPressAction: if (hideButton.enabled) hideButton.clicked()
            readonly property string shortcutText: Qt.platform.os === "osx" ? "Meta+B" : "Ctrl+B"

            FocusRing {
                shown: hideButton.visualFocus
                border.color: "white"
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            font.family: Icons.family
            font.pixelSize: 48
            text: Icons.analytics
            color: Qt.rgba(1, 1, 1, 0.9)
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Pellmore"
            font.pixelSize: Typography.titleLarge
            font.bold: true
            color: "white"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Refill Accounting")
            font.pixelSize: Typography.bodySmall
            color: AppTheme.onSidebarMuted
        }

        ScrollView {
            id: upper

            objectName: "viewEntries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 0
            contentWidth: availableWidth
            clip: true
            // In a short window the last entries are out of sight: the bar says there is more.
            ScrollBar.vertical.policy: upper.contentHeight > upper.availableHeight ? ScrollBar.AlwaysOn
                                                                                   : ScrollBar.AsNeeded

            Column {
                width: upper.availableWidth

                Item { width: 1; height: 32 }
                Entries {
                    dashboard: sidebar.dashboard
                    scrollArea: upper.contentItem as Flickable
                }
            }
        }

        ScrollView {
            id: lower

            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(lowerColumn.implicitHeight, sidebar.height / 2)
            contentWidth: availableWidth
            clip: true

            Column {
                id: lowerColumn

                width: lower.availableWidth

                MonthSelector {
                    width: parent.width
                    label: sidebar.dashboard.chosenMonth.label
                    canGoForward: sidebar.dashboard.chosenMonth.canGoForward
                    previousLabel: sidebar.dashboard.chosenMonth.previousLabel
                    nextLabel: sidebar.dashboard.chosenMonth.nextLabel
                    onPreviousMonth: sidebar.dashboard.chosenMonth.previous()
                    onNextMonth: sidebar.dashboard.chosenMonth.next()
                }
                Item { width: 1; height: 16 }
                Entries {
                    part: DashboardViewsModel.Footer
                    dashboard: sidebar.dashboard
                    scrollArea: lower.contentItem as Flickable
                }
                Item {
                    objectName: "employeeLine"
                    visible: AuthController.employee_name !== ""
                    width: parent.width
                    height: visible ? employeeRow.implicitHeight + 16 : 0

                    Row {
                        id: employeeRow

                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 24
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Label {
                            id: personSymbol

                            font.family: Icons.family
                            font.pixelSize: 20
                            text: Icons.person
                            color: AppTheme.onSidebarMuted
                        }
                        Label {
                            objectName: "employeeName"
                            anchors.verticalCenter: parent.verticalCenter
                            width: employeeRow.width - personSymbol.width - employeeRow.spacing
                            text: AuthController.employee_name
                            elide: Text.ElideRight
                            font.pixelSize: 13
                            color: AppTheme.onSidebarMuted
                        }
                    }
                }
                NavItem {
                    objectName: "logoutEntry"
                    scrollArea: lower.contentItem as Flickable
                    symbol: Icons.logout
                    label: qsTr("Logout")
                    onSelectView: logoutDialog.open()
                }
                Item { width: 1; height: 16 }
            }
        }
    }

    LogoutDialog {
        id: logoutDialog
    }

    // The entries of the analyses' part of the sidebar, or of its footer.
    component Entries: Repeater {
        id: entries

        required property DashboardState dashboard
        property alias part: views.part
        property Flickable scrollArea: null

        model: DashboardViewsModel {
            id: views
        }

        // Written out: in an inline component the delegate is not wrapped in a Component by itself.
        delegate: Component {
            NavItem {
                required property string name
                required label
                required property string symbolName

                objectName: name + "Entry"
                scrollArea: entries.scrollArea
                symbol: Icons[symbolName]
                view: name
                selected: entries.dashboard.selectedView === name
                onSelectView: view => entries.dashboard.selectView(view)
            }
        }
    }
}
