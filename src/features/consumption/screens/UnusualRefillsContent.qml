pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// The unusual refills: the month's refills that are out of line with each operator's own last six
// months, largest first. A row opens its ingredient in the analysis by operator.
MonthView {
    id: view

    readonly property UnusualRefillsState unusual: UnusualRefillsState {
        services: AnalysisServices
        chosenMonth: view.inputs.chosenMonth
        onOpenIngredient: itemName => view.inputs.openItem("operator", itemName)
    }

    viewState: unusual

    // The keyboard focus is never left on what cannot be seen: a load (Refresh, another month) hides
    // the filter and the list, which keep the focus while hidden. It then waits on Refresh and comes
    // back to the list once the month shows, as in the analysis views.
    property bool focusBackToList: false

    function holdsFocus(item: Item): bool {
        const window = view.Window.window;
        for (let p = window ? window.activeFocusItem : null; p !== null; p = p.parent) {
            if (p === item)
                return true;
        }
        return false;
    }
    onContentStateChanged: {
        if (view.contentState !== MonthViewState.Data) {
            if (view.holdsFocus(unusualData)) {
                view.focusBackToList = true;
                view.focusRefresh();
            }
            return;
        }
        if (view.focusBackToList && view.refreshHasFocus)
            list.forceActiveFocus(Qt.TabFocusReason);
        view.focusBackToList = false;
    }

    // How far the reading got, under the spinner.
    Column {
        objectName: "readingProgress"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height / 2 + 40
        visible: view.contentState === MonthViewState.Loading
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.unusual.progressText
            color: AppTheme.secondaryText
        }
        ProgressBar {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 240
            value: view.unusual.progress
            Accessible.name: view.unusual.progressText
        }
    }

    ColumnLayout {
        id: unusualData

        objectName: "unusualData"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        visible: view.contentState === MonthViewState.Data
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            TextField {
                id: filterField

                objectName: "unusualFilter"
                Layout.preferredWidth: 360
                placeholderText: qsTr("Filter by ingredient or operator")
                // As the ingredient panel's filter.
                placeholderTextColor: AppTheme.secondaryText
                text: view.unusual.filterText
                onTextEdited: view.unusual.filterText = text
                Keys.onEscapePressed: event => {
                    event.accepted = text !== "";
                    view.unusual.filterText = "";
                }
                Accessible.name: placeholderText
            }
            Label {
                objectName: "unusualRanking"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: qsTr("Furthest from usual first")
                elide: Text.ElideRight
                color: AppTheme.secondaryText
                font.pixelSize: Typography.bodySmall
            }
        }
        Label {
            objectName: "unusualCounts"
            text: view.unusual.countsText
            color: AppTheme.secondaryText
            font.pixelSize: Typography.bodySmall
        }
        Label {
            objectName: "missingMonths"
            Layout.fillWidth: true
            visible: text !== ""
            text: view.unusual.missingMonthsText
            wrapMode: Text.Wrap
            color: AppTheme.elevatedText
        }
        Card {
            // Sized by the column, not by its content.
            implicitWidth: 0
            implicitHeight: 0
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The columns' names, laid out as UnusualRefillRow lays out its columns.
            RowLayout {
                id: headings

                objectName: "unusualHeadings"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                anchors.topMargin: 12
                spacing: 16
                visible: list.count > 0

                component Heading: Label {
                    color: AppTheme.secondaryText
                    font.pixelSize: Typography.bodySmall
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.ColumnHeader
                }

                Item {
                    Layout.preferredWidth: 72
                }
                Heading {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 3
                    text: qsTr("Operator and ingredient")
                }
                Heading {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    horizontalAlignment: Text.AlignRight
                    text: qsTr("Per visit")
                }
                Heading {
                    Layout.preferredWidth: 80
                    horizontalAlignment: Text.AlignRight
                    text: qsTr("Change")
                }
                Heading {
                    Layout.preferredWidth: 80
                    horizontalAlignment: Text.AlignRight
                    text: qsTr("Visits")
                }
                Heading {
                    Layout.preferredWidth: 110
                    text: qsTr("Last 7 months")
                }
            }
            Label {
                objectName: "unusualEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: view.unusual.hasRefills ? qsTr("No unusual refill matches the filter")
                                              : qsTr("No unusual refills this month")
                color: AppTheme.secondaryText
            }
            ListView {
                id: list

                objectName: "unusualList"
                anchors.fill: parent
                anchors.margins: 8
                anchors.topMargin: headings.visible ? headings.height + 20 : 8
                clip: true
                model: view.unusual.refills
                keyNavigationEnabled: true
                activeFocusOnTab: true
                ScrollBar.vertical: ScrollBar {}
                Keys.onReturnPressed: view.unusual.open(list.currentIndex)
                Keys.onEnterPressed: view.unusual.open(list.currentIndex)

                delegate: UnusualRefillRow {
                    width: ListView.view.width
                    onClicked: view.unusual.open(index)

                    FocusRing {
                        // The row that Enter opens, while the list has the keyboard focus.
                        shown: parent.ListView.isCurrentItem && list.activeFocus
                    }
                }
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: view.contentState === MonthViewState.Data
        onActivated: filterField.forceActiveFocus(Qt.ShortcutFocusReason)
    }
}
