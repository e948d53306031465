import QtQuick
import Pellmore

// The consumption overview: the month's ingredients and, for the selected one, its weekday-by-week
// grid.
AnalysisView {
    id: view

    analysis: ConsumptionOverviewState {
        services: AnalysisServices
        initialItem: view.openItem
        chosenMonth: view.inputs.chosenMonth
    }
}
