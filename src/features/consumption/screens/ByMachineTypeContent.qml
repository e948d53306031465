import QtQuick
import Pellmore

// The analysis by machine type: the month's ingredients and, for the selected one, its
// machine-type-by-week grid with the machines behind a chosen figure.
AnalysisView {
    id: view

    noDataInCard: false
    title: qsTr("Analysis by Machine Type")
    analysis: MachineTypeState {
        services: AnalysisServices
        initialItem: view.openItem
        year: view.inputs.year
        month: view.inputs.month
    }
}
