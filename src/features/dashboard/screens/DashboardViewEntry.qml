import QtQuick

// One view of the dashboard: where the sidebar lists it, how the home page offers it, and what
// fills the content area when it is chosen.
QtObject {
    // A DashboardState.View
    property int view
    // Names the view's sidebar entry ("<name>Entry") and home card ("<name>Card") for tests.
    property string name
    property string symbol
    property string label
    // Listed below the month selector rather than with the analyses.
    property bool inFooter: false
    // A home card is shown for the views that have a subtitle.
    property string cardSubtitle
    property color cardAccent
    property Component component
}
