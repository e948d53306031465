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
        year: view.inputs.year
        month: view.inputs.month
        onOpenIngredient: itemName => view.inputs.openItem(DashboardState.ByOperator, itemName)
    }

    title: qsTr("Unusual refills")
    viewState: unusual

    // The keyboard focus is never left nowhere: a load (Refresh, another month) hides the list, and
    // the focus it held goes with it. It then waits on Refresh and comes back to the list once the
    // month shows, as in the analysis views.
    property bool focusInside: false
    property bool focusBackToList: false

    function holds(item: Item, ancestor: Item): bool {
        for (let p = item; p !== null; p = p.parent) {
            if (p === ancestor)
                return true;
        }
        return false;
    }
    function followFocus() {
        const window = view.Window.window;
        const item = window ? window.activeFocusItem : null;
        if (item !== null && view.holds(item, view)) {
            view.focusInside = true;
            return;
        }
        // Fallen back to something that holds the view, rather than moved elsewhere by the user.
        const lost = item === null || view.holds(view, item);
        if (!lost || !view.focusInside || !view.visible) {
            view.focusInside = false;
            return;
        }
        if (view.contentState === MonthViewState.Data) {
            list.forceActiveFocus(Qt.TabFocusReason);
        } else {
            view.focusBackToList = true;
            view.focusRefresh();
        }
    }
    Timer {
        id: focusCheck

        interval: 0
        onTriggered: view.followFocus()
    }
    Timer {
        id: focusToList

        interval: 0
        onTriggered: list.forceActiveFocus(Qt.TabFocusReason)
    }
    Connections {
        target: view.Window.window

        function onActiveFocusItemChanged() {
            focusCheck.restart();
        }
    }
    onContentStateChanged: {
        if (view.contentState === MonthViewState.Data && view.focusBackToList && view.refreshHasFocus)
            focusToList.restart();
        if (view.contentState === MonthViewState.Data)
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
        objectName: "unusualData"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 16
        visible: view.contentState === MonthViewState.Data
        spacing: 8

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
