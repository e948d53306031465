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
            objectName: "exportButton"
            enabled: view.analysis.canExport
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.download
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Download CSV")
            onClicked: view.analysis.requestExportCsv()
        },
        ToolButton {
            objectName: "pdfButton"
            enabled: view.analysis.canExport
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.pictureAsPdf
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Save as PDF")
            onClicked: view.analysis.requestExportPdf()
        },
        ToolButton {
            objectName: "xlsxButton"
            enabled: view.analysis.canExport
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.tableView
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Download spreadsheet")
            onClicked: view.analysis.requestExportXlsx()
        },
        ToolButton {
            objectName: "refreshButton"
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.refresh
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Refresh")
            onClicked: view.analysis.requestRefresh()
        }
    ]

    // A bar of the chart was clicked: the dashboard moves to its month.
    Connections {
        target: view.analysis.trend

        function onMonthChosen(year: int, month: int) {
            view.inputs.selectMonth(year, month);
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: view.contentState === AnalysisViewState.Loading
        running: visible
    }
    ConnectionErrorWidget {
        anchors.fill: parent
        visible: view.contentState === AnalysisViewState.ConnectionError
        errorType: view.analysis.load.connectionErrorType
        onRetry: view.analysis.requestLoadData()
    }
    LoadErrorCard {
        anchors.fill: parent
        visible: view.contentState === AnalysisViewState.Error
        text: view.analysis.load.errorText
        onRetry: view.analysis.requestLoadData()
    }
    NoDataCard {
        anchors.fill: parent
        visible: view.contentState === AnalysisViewState.NoData
        framed: view.noDataInCard
    }
    RowLayout {
        objectName: "analysisData"
        anchors.fill: parent
        visible: view.contentState === AnalysisViewState.Data
        spacing: 16

        IngredientPanel {
            id: ingredientPanel

            Layout.leftMargin: 16
            Layout.bottomMargin: 16
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            Layout.fillWidth: true
            model: view.analysis.panel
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
                    color: AppTheme.grey(600)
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

    Shortcut {
        sequence: "Ctrl+F"
        enabled: view.contentState === AnalysisViewState.Data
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
