import QtQuick
import Pellmore

// The analysis by operator: the month's ingredients and, for the selected one, its operator-by-week
// grid with the machines that a chosen operator refilled in a chosen week.
AnalysisView {
    id: view

    noDataInCard: false
    analysis: OperatorState {
        services: AnalysisServices
        initialItem: view.openItem
        chosenMonth: view.inputs.chosenMonth
    }
}
