/*
 * Keeps the selected view's name and the sidebar's visibility for QML, and signals when either
 * changes.
 */
#include "features/dashboard/states/dashboard_state.h"

#include "features/dashboard/states/view_list.h"

DashboardState::DashboardState(QObject* parent) : QObject(parent), selectedView_(view_list::home().name) {}

QString DashboardState::contentView() const {
    // QML hands over any text.
    return view_list::find(selectedView_) ? selectedView_ : view_list::home().name;
}

// The name is stored unchecked; contentView falls back to home for an unknown one. Selecting the
// current name again emits nothing.
void DashboardState::selectView(const QString& name) {
    if (selectedView_ != name) {
        selectedView_ = name;
        emit selectedViewChanged();
    }
}

void DashboardState::toggleSidebar() {
    sidebarVisible_ = !sidebarVisible_;
    emit sidebarVisibleChanged();
}

void DashboardState::hideSidebar() {
    if (sidebarVisible_) {
        sidebarVisible_ = false;
        emit sidebarVisibleChanged();
    }
}
