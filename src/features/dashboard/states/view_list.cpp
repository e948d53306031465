/*
 * Holds the fixed list of views that the dashboard and the export command choose from. Each entry
 * points at a description built once and kept until the program ends, so callers may keep the
 * pointers but don't own them. find, home and exportable all work from these same objects, and the
 * list's order is the order its readers see.
 */
#include "features/dashboard/states/view_list.h"

#include "features/consumption/states/forecast_state.h"
#include "features/consumption/states/unusual_refills_state.h"
#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"

#include <QtGlobal>

namespace view_list {
namespace {

// The dashboard's own pages: not views of a month.
const ViewDescription& homeView() {
    static const ViewDescription description{
        .name = QStringLiteral("home"),
        .title = QT_TRANSLATE_NOOP("Views", "Dashboard"),
        .symbol = QStringLiteral("dashboard"),
        .content = QStringLiteral("DashboardContent"),
    };
    return description;
}

const ViewDescription& aboutView() {
    // inFooter moves this page from the sidebar's analyses to its footer. It sets no card
    // subtitle, as it is not offered as a card.
    static const ViewDescription description{
        .name = QStringLiteral("about"),
        .title = QT_TRANSLATE_NOOP("Views", "About"),
        .symbol = QStringLiteral("info"),
        .content = QStringLiteral("AboutContent"),
        .inFooter = true,
    };
    return description;
}

}  // namespace

// Adding a view: its description beside its state, its content file, and a line here.
const std::vector<const ViewDescription*>& all() {
    // One line a view.
    // clang-format off
    static const std::vector<const ViewDescription*> views{
        &homeView(),
        &consumptionOverviewView(),
        &machineTypeView(),
        &operatorView(),
        &unusualRefillsView(),
        &forecastView(),
        &aboutView(),
    };
    // clang-format on
    return views;
}

const ViewDescription* find(const QString& name) {
    for (const ViewDescription* view : all()) {
        // The match is exact and case-sensitive, on name and not commandName: "machineType" finds
        // a view, "machine-type" does not.
        if (view->name == name) {
            return view;
        }
    }
    return nullptr;
}

const ViewDescription& home() {
    return homeView();
}

std::vector<const ViewDescription*> exportable() {
    std::vector<const ViewDescription*> views;
    for (const ViewDescription* view : all()) {
        // An export needs both a command name to be asked for by and a create function to make the
        // view's state.
        if (!view->commandName.isEmpty() && view->create) {
            views.push_back(view);
        }
    }
    return views;
}

}  // namespace view_list
