import QtQml

// What the dashboard gives the view that fills its content area. A view shown on its own keeps the
// defaults: no period (0: the current month at each load) and a sidebar it cannot bring back.
QtObject {
    property int year: 0
    property int month: 0
    property bool sidebarVisible: true
    property bool canToggleSidebar: false
    // The dashboard's DashboardViewEntry objects, for the home page's cards.
    property var views: []

    signal toggleSidebar
    // Asks the dashboard to show another view (a DashboardState.View).
    signal navigate(int view)
    // Asks the dashboard to show another view opened on an ingredient.
    signal openItem(int view, string itemName)
    // Asks the dashboard to show another month.
    signal selectMonth(int year, int month)
}
