import QtQuick
import QtQuick.Controls
import Pellmore

// The machines behind a chosen figure, created as they scroll into view, below whatever header the
// view gives (its grid and the drill-down's heading), which reaches the state through the list.
ListView {
    property AnalysisViewState analysis

    // No current card: a new list of cards must not scroll the header away to show one.
    currentIndex: -1
    highlightFollowsCurrentItem: false
    clip: true
    spacing: 4
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    model: analysis ? analysis.machines : null
    // The header (the grid and the heading) changes height with each choice; the view keeps its first
    // card in place unless told, which would push the grid's top rows out of sight.
    onOriginYChanged: contentY = originY

    delegate: MachineCard {
        width: ListView.view.width
    }
}
