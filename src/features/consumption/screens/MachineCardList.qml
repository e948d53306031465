import QtQuick
import QtQuick.Controls
import Pellmore

// The machines behind a chosen figure, created as they scroll into view, below whatever header the
// view gives (its grid and the drill-down's heading), which reaches the state through the list.
ListView {
    property MachineTypeState machineTypes

    // No current card: a new list of cards must not scroll the header away to show one.
    currentIndex: -1
    highlightFollowsCurrentItem: false
    clip: true
    spacing: 4
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    model: machineTypes ? machineTypes.machines : null

    delegate: MachineCard {
        width: ListView.view.width
    }
}
