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
    // The right panel's content while an ingredient is selected.
    property Component detail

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
            objectName: "refreshButton"
            font.family: Icons.family
            font.pixelSize: 24
            text: Icons.refresh
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Refresh")
            onClicked: view.analysis.requestLoadData()
        }
    ]

    Loader {
        objectName: "analysisContent"
        anchors.fill: parent
        sourceComponent: {
            switch (view.analysis.contentState) {
            case AnalysisViewState.Loading:
                return loading;
            case AnalysisViewState.ConnectionError:
                return connectionError;
            case AnalysisViewState.Error:
                return errorCard;
            case AnalysisViewState.Data:
                return data;
            default:
                return noData;
            }
        }
    }

    Component {
        id: loading

        Item {
            BusyIndicator {
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                running: true
            }
        }
    }
    Component {
        id: connectionError

        ConnectionErrorWidget {
            errorType: view.analysis.load.connectionErrorType
            onRetry: view.analysis.requestLoadData()
        }
    }
    Component {
        id: errorCard

        LoadErrorCard {
            text: view.analysis.load.errorText
            onRetry: view.analysis.requestLoadData()
        }
    }
    Component {
        id: noData

        NoDataCard {}
    }
    Component {
        id: data

        RowLayout {
            spacing: 16

            IngredientPanel {
                Layout.leftMargin: 16
                Layout.bottomMargin: 16
                Layout.fillHeight: true
                Layout.preferredWidth: 2
                Layout.fillWidth: true
                model: view.analysis.panel
                onSelect: name => view.analysis.select(name)
            }
            Card {
                objectName: "detailPanel"
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                Layout.fillHeight: true
                Layout.preferredWidth: 3
                Layout.fillWidth: true

                Loader {
                    anchors.fill: parent
                    sourceComponent: view.analysis.selectedItem === "" ? selectPrompt : view.detail
                }
            }
        }
    }
    Component {
        id: selectPrompt

        Item {
            Column {
                anchors.centerIn: parent
                spacing: 12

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
        }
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
