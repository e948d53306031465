import QtQuick
import Pellmore

// The consumption overview: the month's ingredients and, for the selected one, its weekday-by-week
// grid.
AnalysisView {
    id: view

    title: qsTr("Consumption")
    analysis: ConsumptionOverviewState {
        services: AnalysisServices
        initialItem: view.openItem
        year: view.inputs.year
        month: view.inputs.month
    }
}
