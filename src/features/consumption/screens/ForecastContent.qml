pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// The forecast of the month after the chosen one: the selected ingredient's months and forecast as a
// chart with its track record, above every ingredient's forecast grouped by category.
MonthView {
    id: view

    readonly property ForecastState forecast: ForecastState {
        services: AnalysisServices
        chosenMonth: view.inputs.chosenMonth
    }

    viewState: forecast
    subtitle: view.forecast.heading

    // The keyboard focus is never left on what cannot be seen, as in the unusual refills: a load hides
    // the filter and the list, and the focus waits on Refresh until the month shows.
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
            if (view.holdsFocus(forecastData)) {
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
            text: view.forecast.progressText
            color: AppTheme.secondaryText
        }
        ProgressBar {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 240
            value: view.forecast.progress
            Accessible.name: view.forecast.progressText
        }
    }

    ColumnLayout {
        id: forecastData

        objectName: "forecastData"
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

                objectName: "forecastFilter"
                Layout.preferredWidth: 360
                placeholderText: qsTr("Filter by ingredient")
                placeholderTextColor: AppTheme.secondaryText
                text: view.forecast.filterText
                onTextEdited: view.forecast.filterText = text
                Keys.onEscapePressed: event => {
                    event.accepted = text !== "";
                    view.forecast.filterText = "";
                }
                Accessible.name: placeholderText
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: qsTr("Expected quantity and the range that holds 8 months out of 10")
                elide: Text.ElideRight
                color: AppTheme.secondaryText
                font.pixelSize: Typography.bodySmall
            }
        }
        Label {
            objectName: "missingMonths"
            Layout.fillWidth: true
            visible: text !== ""
            text: view.forecast.missingMonthsText
            wrapMode: Text.Wrap
            color: AppTheme.elevatedText
        }
        Card {
            objectName: "forecastDetail"
            implicitWidth: 0
            Layout.fillWidth: true

            ColumnLayout {
                width: parent.width
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Label {
                        objectName: "selectedItem"
                        text: view.forecast.selectedItem
                        font.pixelSize: Typography.titleMedium
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "selectedForecast"
                        Layout.fillWidth: true
                        text: view.forecast.selectedExpected === "" ? ""
                              : qsTr("%1 expected (80 %: %2)").arg(view.forecast.selectedExpected)
                                                             .arg(view.forecast.selectedInterval)
                        color: AppTheme.secondaryText
                        elide: Text.ElideRight
                    }
                }
                ForecastChart {
                    id: chart

                    objectName: "forecastChart"
                    Layout.fillWidth: true
                    model: view.forecast.chart
                }
                Label {
                    objectName: "trackRecord"
                    Layout.fillWidth: true
                    text: view.forecast.trackRecordText
                    wrapMode: Text.Wrap
                    color: AppTheme.secondaryText
                    font.pixelSize: Typography.bodySmall
                }
            }
        }
        Card {
            // Sized by the column, not by its content.
            implicitWidth: 0
            implicitHeight: 0
            Layout.fillWidth: true
            Layout.fillHeight: true

            // The columns' names, laid out as ForecastRow lays out its columns.
            RowLayout {
                id: headings

                objectName: "forecastHeadings"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                anchors.topMargin: 12
                spacing: 16
                visible: list.count > 0

                // A long name takes a second line where its column is narrow rather than losing its
                // end; the names stand on one line at the bottom, above their figures.
                component Heading: Label {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    Layout.alignment: Qt.AlignBottom
                    horizontalAlignment: Text.AlignRight
                    color: AppTheme.secondaryText
                    font.pixelSize: Typography.bodySmall
                    font.weight: Font.DemiBold
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.role: Accessible.ColumnHeader
                }

                Heading {
                    Layout.preferredWidth: 3
                    horizontalAlignment: Text.AlignLeft
                    text: qsTr("Ingredient")
                }
                Heading {
                    text: qsTr("Expected")
                }
                Heading {
                    Layout.preferredWidth: 3
                    text: qsTr("80 % interval")
                }
                Heading {
                    text: qsTr("Last month")
                }
                Heading {
                    text: qsTr("Same month last year")
                }
                Heading {
                    visible: view.forecast.hasActual
                    text: qsTr("Actual")
                }
            }
            Label {
                objectName: "forecastEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: qsTr("No ingredient matches the filter")
                color: AppTheme.secondaryText
            }
            ListView {
                id: list

                objectName: "forecastList"
                anchors.fill: parent
                anchors.margins: 8
                anchors.topMargin: headings.visible ? headings.height + 20 : 8
                clip: true
                model: view.forecast.forecasts
                keyNavigationEnabled: true
                activeFocusOnTab: true
                ScrollBar.vertical: ScrollBar {}
                Keys.onReturnPressed: view.forecast.selectRow(list.currentIndex)
                Keys.onEnterPressed: view.forecast.selectRow(list.currentIndex)
                Keys.onSpacePressed: view.forecast.selectRow(list.currentIndex)
                Accessible.name: qsTr("Forecast per ingredient")
                // The keyboard starts where the chart is: on the selected ingredient, wherever the rows
                // were laid out again (the categories came, the filter changed). Not while the list
                // has the focus: the user's own moves stay.
                function followSelection() {
                    if (!list.activeFocus)
                        list.currentIndex = view.forecast.forecasts.rowOf(view.forecast.selectedItem);
                }
                onCountChanged: list.followSelection()
                Connections {
                    target: view.forecast

                    function onSelectedItemChanged() {
                        list.followSelection();
                    }
                }

                delegate: ForecastRow {
                    width: ListView.view.width
                    showsActual: view.forecast.hasActual
                    onClicked: view.forecast.selectRow(index)

                    FocusRing {
                        // The row that Enter selects, while the list has the keyboard focus.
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
