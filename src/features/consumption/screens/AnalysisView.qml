import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// What the three analysis views share: the header's export and refresh buttons, the content's
// states (loading, connection error, error card, no data), the ingredient panel beside the view's
// detail panel, and the export's message.
ContentView {
    id: view

    required property AnalysisViewState analysis
    // An empty month in a card (the overview) or on the page.
    property bool noDataInCard: true
    readonly property int contentState: analysis.contentState

    actions: [
        ToolButton {
            id: exportButton

            objectName: "exportButton"
            enabled: view.analysis.canExport
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.download
            ToolTip.visible: exportButton.hovered || exportButton.visualFocus
            ToolTip.text: qsTr("Download CSV") + " (" + csvShortcut.nativeText + ")"
            onClicked: view.analysis.requestExportCsv()
            Accessible.name: qsTr("Download CSV")

            FocusRing {
                shown: exportButton.visualFocus
            }
        },
        ToolButton {
            id: pdfButton

            objectName: "pdfButton"
            enabled: view.analysis.canExport
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.pictureAsPdf
            ToolTip.visible: pdfButton.hovered || pdfButton.visualFocus
            ToolTip.text: qsTr("Save as PDF") + " (" + pdfShortcut.nativeText + ")"
            onClicked: view.analysis.requestExportPdf()
            Accessible.name: qsTr("Save as PDF")

            FocusRing {
                shown: pdfButton.visualFocus
            }
        },
        ToolButton {
            id: xlsxButton

            objectName: "xlsxButton"
            enabled: view.analysis.canExport
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.tableView
            ToolTip.visible: xlsxButton.hovered || xlsxButton.visualFocus
            ToolTip.text: qsTr("Download spreadsheet") + " (" + xlsxShortcut.nativeText + ")"
            onClicked: view.analysis.requestExportXlsx()
            Accessible.name: qsTr("Download spreadsheet")

            FocusRing {
                shown: xlsxButton.visualFocus
            }
        },
        ToolButton {
            id: refreshButton

            objectName: "refreshButton"
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.refresh
            ToolTip.visible: refreshButton.hovered || refreshButton.visualFocus
            ToolTip.text: qsTr("Refresh") + " (" + refreshShortcut.nativeText + ")"
            onClicked: view.analysis.requestRefresh()
            Accessible.name: qsTr("Refresh")

            FocusRing {
                shown: refreshButton.visualFocus
            }
        }
    ]

    // A bar of the chart was clicked: the dashboard moves to its month.
    Connections {
        target: view.analysis.trend

        function onMonthChosen(year: int, month: int) {
            view.inputs.selectMonth(year, month);
        }
    }

    // The keyboard focus is never left nowhere: a selection rebuilds the tiles, a load hides the
    // panel and disables the export buttons, and whatever had the focus in the view goes with them.
    // It then goes to the panel's selected tile, or while the month loads to Refresh and back to the
    // panel after.
    property bool focusInside: false
    property bool focusBackToPanel: false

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
            // A rebuilt tile leaves the focus on the list that held it, where nothing shows it.
            if (ingredientPanel.holdsFocusItself(item))
                ingredientPanel.focusList();
            return;
        }
        // Fallen back to something that holds the view, rather than moved elsewhere by the user.
        const lost = item === null || view.holds(view, item);
        if (!lost || !view.focusInside || !view.visible) {
            view.focusInside = false;
            return;
        }
        if (view.contentState === MonthViewState.Data) {
            ingredientPanel.focusList();
        } else {
            view.focusBackToPanel = true;
            refreshButton.forceActiveFocus(Qt.TabFocusReason);
        }
    }
    // Once the change that moved the focus is over (a rebuild of the tiles happens in steps).
    Timer {
        id: focusCheck

        interval: 0
        onTriggered: view.followFocus()
    }
    Timer {
        id: focusToPanel

        interval: 0
        onTriggered: ingredientPanel.focusList()
    }
    Connections {
        target: view.Window.window

        function onActiveFocusItemChanged() {
            focusCheck.restart();
        }
    }
    onContentStateChanged: {
        if (view.contentState === MonthViewState.Data && view.focusBackToPanel && refreshButton.activeFocus)
            focusToPanel.restart();
        if (view.contentState === MonthViewState.Data)
            view.focusBackToPanel = false;
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: view.contentState === MonthViewState.Loading
        running: visible
    }
    ConnectionErrorWidget {
        anchors.fill: parent
        visible: view.contentState === MonthViewState.ConnectionError
        errorType: view.analysis.load.connectionErrorType
        onRetry: view.analysis.requestLoadData()
    }
    LoadErrorCard {
        anchors.fill: parent
        visible: view.contentState === MonthViewState.Error
        text: view.analysis.load.errorText
        onRetry: view.analysis.requestLoadData()
    }
    NoDataCard {
        anchors.fill: parent
        visible: view.contentState === MonthViewState.NoData
        framed: view.noDataInCard
    }
    RowLayout {
        objectName: "analysisData"
        anchors.fill: parent
        visible: view.contentState === MonthViewState.Data
        spacing: 16

        IngredientPanel {
            id: ingredientPanel

            Layout.leftMargin: 16
            Layout.bottomMargin: 16
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            Layout.fillWidth: true
            model: view.analysis.panel
            hasSelection: view.analysis.hasSelection
            onSelect: name => view.analysis.select(name)
            onFilter: text => view.analysis.filterText = text
        }
        Card {
            objectName: "detailPanel"
            // Sized by the row, not by its content.
            implicitWidth: 0
            implicitHeight: 0
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            Layout.fillHeight: true
            Layout.preferredWidth: 3
            Layout.fillWidth: true

            Column {
                objectName: "selectPromptArea"
                anchors.centerIn: parent
                visible: !view.analysis.hasSelection
                spacing: 16

                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: Icons.family
                    font.pixelSize: 48
                    text: Icons.touchApp
                    color: AppTheme.grey(400)
                }
                Label {
                    objectName: "selectPrompt"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Select an ingredient to view details")
                    color: AppTheme.secondaryText
                }
            }
            Item {
                id: detailArea

                objectName: "detailArea"
                anchors.fill: parent
                visible: view.analysis.hasSelection

                AnalysisDetail {
                    anchors.fill: parent
                    analysis: view.analysis
                }
            }
        }
    }

    // The header's buttons from the keyboard, wherever the focus is in the window.
    Shortcut {
        id: csvShortcut

        sequence: "Ctrl+E"
        enabled: view.analysis.canExport
        onActivated: view.analysis.requestExportCsv()
    }
    Shortcut {
        id: pdfShortcut

        sequence: "Ctrl+P"
        enabled: view.analysis.canExport
        onActivated: view.analysis.requestExportPdf()
    }
    Shortcut {
        id: xlsxShortcut

        sequence: "Ctrl+Shift+E"
        enabled: view.analysis.canExport
        onActivated: view.analysis.requestExportXlsx()
    }
    Shortcut {
        id: refreshShortcut

        sequence: "F5"
        onActivated: view.analysis.requestRefresh()
    }
    Shortcut {
        sequence: "Ctrl+F"
        enabled: view.contentState === MonthViewState.Data
        onActivated: ingredientPanel.focusFilter()
    }
    Snackbar {
        id: snackbar
    }
    Connections {
        target: view.analysis

        function onExportFinished(message: string) {
            snackbar.show(message);
        }
    }
}
