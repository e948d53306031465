import QtQuick
import Pellmore

// The analysis by machine type: the month's ingredients and, for the selected one, its
// machine-type-by-week grid with the machines behind a chosen figure.
AnalysisView {
    id: view

    noDataInCard: false
    analysis: MachineTypeState {
        services: AnalysisServices
        initialItem: view.openItem
        chosenMonth: view.inputs.chosenMonth
    }
}
