import QtQml

// What the dashboard gives the view that fills its content area. A view shown on its own keeps the
// defaults: no period (0: the current month at each load) and a sidebar it cannot bring back.
QtObject {
    property int year: 0
    property int month: 0
    property bool sidebarVisible: true
    property bool canToggleSidebar: false

    signal toggleSidebar
}
