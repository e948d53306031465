import QtQuick
import QtQuick.Controls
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

    title: view.viewState.title
    subtitle: view.viewState.monthLabel
    note: view.viewState.freshnessText
    bottomInset: offlineBanner.visible ? offlineBanner.height : 0

    function focusRefresh() {
        refreshButton.forceActiveFocus(Qt.TabFocusReason);
    }

    actions: [
        HeaderButton {
            objectName: "exportButton"
            enabled: view.viewState.canExport
            visible: view.viewState.offers(MonthViewState.Csv)
            busy: view.viewState.exporting === MonthViewState.Csv
            symbol: Icons.download
            label: qsTranslate("AnalysisView", "Download CSV")
            shortcutText: csvShortcut.nativeText
            onClicked: view.viewState.requestExportCsv()
        },
        HeaderButton {
            objectName: "pdfButton"
            enabled: view.viewState.canExport
            visible: view.viewState.offers(MonthViewState.Pdf)
            busy: view.viewState.exporting === MonthViewState.Pdf
            symbol: Icons.pictureAsPdf
            label: qsTranslate("AnalysisView", "Save as PDF")
            shortcutText: pdfShortcut.nativeText
            onClicked: view.viewState.requestExportPdf()
        },
        HeaderButton {
            objectName: "xlsxButton"
            enabled: view.viewState.canExport
            visible: view.viewState.offers(MonthViewState.Xlsx)
            busy: view.viewState.exporting === MonthViewState.Xlsx
            symbol: Icons.tableView
            label: qsTranslate("AnalysisView", "Download spreadsheet")
            shortcutText: xlsxShortcut.nativeText
            onClicked: view.viewState.requestExportXlsx()
        },
        HeaderButton {
            id: refreshButton

            objectName: "refreshButton"
            symbol: Icons.refresh
            label: qsTranslate("AnalysisView", "Refresh")
            shortcutText: refreshShortcut.nativeText
            onClicked: view.viewState.requestRefresh()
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
            widget.Accessible.description = Qt.binding(() => view.viewState.load.errorDescription);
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
            card.Accessible.description = Qt.binding(() => view.viewState.load.errorDescription);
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
    // The back office could not be reached: the month kept on this computer shows, said over it.
    Rectangle {
        id: offlineBanner

        objectName: "offlineBanner"
        // Below the body, in the room the view keeps for it, not over the month.
        parent: view
        x: 0
        y: view.height - height
        width: view.width
        height: offlineRow.implicitHeight + 16
        visible: view.viewState.offline
        z: 2
        color: AppTheme.surfaceVariant

        Row {
            id: offlineRow

            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            spacing: 16

            Label {
                objectName: "offlineText"
                anchors.verticalCenter: parent.verticalCenter
                text: view.viewState.offlineText
                color: AppTheme.onSurfaceVariant
            }
            RaisedButton {
                objectName: "offlineRetry"
                symbol: Icons.refresh
                text: qsTranslate("MonthView", "Retry")
                onClicked: view.viewState.requestLoadData()
            }
        }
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
