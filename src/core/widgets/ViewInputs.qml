import QtQml
import Pellmore

// What the dashboard gives the view that fills its content area. A view shown on its own keeps the
// defaults: the current month, and a sidebar it cannot bring back.
QtObject {
    // The month the view shows and follows; a choice of its own for a view shown on its own.
    property MonthChoice chosenMonth: MonthChoice {}
    property bool sidebarVisible: true
    property bool canToggleSidebar: false

    signal toggleSidebar
    // Asks the dashboard to show another view, by its name in the list of views.
    signal navigate(string view)
    // Asks the dashboard to show another view opened on an ingredient.
    signal openItem(string view, string itemName)
}
