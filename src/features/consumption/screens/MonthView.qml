import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pellmore

// What every view of a month shares: the header's export and refresh buttons with their shortcuts,
// the content's states other than data (loading, connection error, error card, no data), and the
// export's message. A view adds what shows its data, visible in the Data state. The header's words
// keep the context they were first translated in.
ContentView {
    id: view

    required property MonthViewState viewState
    // An empty month in a card (the overview) or on the page.
    property bool noDataInCard: true
    readonly property int contentState: viewState.contentState
    readonly property bool refreshHasFocus: refreshButton.activeFocus

    function focusRefresh() {
        refreshButton.forceActiveFocus(Qt.TabFocusReason);
    }

    actions: [
        ToolButton {
            id: exportButton

            // Its file is being made: a spinner in place of the symbol until it is written.
            readonly property bool busy: view.viewState.exporting === MonthViewState.Csv

            objectName: "exportButton"
            enabled: view.viewState.canExport
            font.family: Icons.family
            font.pixelSize: 24
            Material.foreground: AppTheme.onBackground
            text: exportButton.busy ? "" : Icons.download
            ToolTip.visible: exportButton.hovered || exportButton.visualFocus
            ToolTip.text: qsTranslate("AnalysisView", "Download CSV") + " (" + csvShortcut.nativeText + ")"
            onClicked: view.viewState.requestExportCsv()
            Accessible.name: qsTranslate("AnalysisView", "Download CSV")
            Accessible.description: exportButton.busy ? qsTranslate("AnalysisView", "Preparing the file") : ""

            FocusRing {
                shown: exportButton.visualFocus
            }
            BusyIndicator {
                objectName: "exportSpinner"
                anchors.centerIn: parent
                width: 28
                height: 28
                padding: 2
                visible: exportButton.busy
                running: exportButton.busy
            }
        },
        ToolButton {
            id: pdfButton

            // Its file is being made: a spinner in place of the symbol until it is written.
            readonly property bool busy: view.viewState.exporting === MonthViewState.Pdf

            objectName: "pdfButton"
            enabled: view.viewState.canExport
            font.family: Icons.family
            font.pixelSize: 24
            Material.foreground: AppTheme.onBackground
            text: pdfButton.busy ? "" : Icons.pictureAsPdf
            ToolTip.visible: pdfButton.hovered || pdfButton.visualFocus
            ToolTip.text: qsTranslate("AnalysisView", "Save as PDF") + " (" + pdfShortcut.nativeText + ")"
            onClicked: view.viewState.requestExportPdf()
            Accessible.name: qsTranslate("AnalysisView", "Save as PDF")
            Accessible.description: pdfButton.busy ? qsTranslate("AnalysisView", "Preparing the file") : ""

            FocusRing {
                shown: pdfButton.visualFocus
            }
            BusyIndicator {
                objectName: "exportSpinner"
                anchors.centerIn: parent
                width: 28
                height: 28
                padding: 2
                visible: pdfButton.busy
                running: pdfButton.busy
            }
        },
        ToolButton {
            id: xlsxButton

            // Its file is being made: a spinner in place of the symbol until it is written.
            readonly property bool busy: view.viewState.exporting === MonthViewState.Xlsx

            objectName: "xlsxButton"
            enabled: view.viewState.canExport
            font.family: Icons.family
            font.pixelSize: 24
            Material.foreground: AppTheme.onBackground
            text: xlsxButton.busy ? "" : Icons.tableView
            ToolTip.visible: xlsxButton.hovered || xlsxButton.visualFocus
            ToolTip.text: qsTranslate("AnalysisView", "Download spreadsheet") + " (" + xlsxShortcut.nativeText + ")"
            onClicked: view.viewState.requestExportXlsx()
            Accessible.name: qsTranslate("AnalysisView", "Download spreadsheet")
            Accessible.description: xlsxButton.busy ? qsTranslate("AnalysisView", "Preparing the file") : ""

            FocusRing {
                shown: xlsxButton.visualFocus
            }
            BusyIndicator {
                objectName: "exportSpinner"
                anchors.centerIn: parent
                width: 28
                height: 28
                padding: 2
                visible: xlsxButton.busy
                running: xlsxButton.busy
            }
        },
        ToolButton {
            id: refreshButton

            objectName: "refreshButton"
            font.family: Icons.family
            font.pixelSize: 24
            Material.foreground: AppTheme.onBackground
            text: Icons.refresh
            ToolTip.visible: refreshButton.hovered || refreshButton.visualFocus
            ToolTip.text: qsTranslate("AnalysisView", "Refresh") + " (" + refreshShortcut.nativeText + ")"
            onClicked: view.viewState.requestRefresh()
            Accessible.name: qsTranslate("AnalysisView", "Refresh")

            FocusRing {
                shown: refreshButton.visualFocus
            }
        }
    ]

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: view.contentState === MonthViewState.Loading
        running: visible
    }
    // Created only in their state: most views never show them, and each costs as much to create as
    // a header button. Their bindings are given as they load: a view derives from this one, and a
    // component of this file may not reach into it as it is created in the derived view.
    Loader {
        id: connectionError

        anchors.fill: parent
        active: view.contentState === MonthViewState.ConnectionError
        sourceComponent: ConnectionErrorWidget {}
        onLoaded: {
            const widget = connectionError.item as ConnectionErrorWidget;
            widget.errorType = Qt.binding(() => view.viewState.load.connectionErrorType);
            widget.retry.connect(view.viewState.requestLoadData);
        }
    }
    Loader {
        id: loadError

        anchors.fill: parent
        active: view.contentState === MonthViewState.Error
        sourceComponent: LoadErrorCard {}
        onLoaded: {
            const card = loadError.item as LoadErrorCard;
            card.text = Qt.binding(() => view.viewState.load.errorText);
            card.retry.connect(view.viewState.requestLoadData);
        }
    }
    Loader {
        id: noData

        anchors.fill: parent
        active: view.contentState === MonthViewState.NoData
        sourceComponent: NoDataCard {}
        onLoaded: (noData.item as NoDataCard).framed = Qt.binding(() => view.noDataInCard)
    }
    // The header's buttons from the keyboard, wherever the focus is in the window.
    Shortcut {
        id: csvShortcut

        sequence: "Ctrl+E"
        enabled: view.viewState.canExport
        onActivated: view.viewState.requestExportCsv()
    }
    Shortcut {
        id: pdfShortcut

        sequence: "Ctrl+P"
        enabled: view.viewState.canExport
        onActivated: view.viewState.requestExportPdf()
    }
    Shortcut {
        id: xlsxShortcut

        sequence: "Ctrl+Shift+E"
        enabled: view.viewState.canExport
        onActivated: view.viewState.requestExportXlsx()
    }
    Shortcut {
        id: refreshShortcut

        sequence: "F5"
        onActivated: view.viewState.requestRefresh()
    }
    Snackbar {
        id: snackbar
    }
    Connections {
        target: view.viewState

        function onExportFinished(message: string) {
            snackbar.show(message);
        }
    }
}
