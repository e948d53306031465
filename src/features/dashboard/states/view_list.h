#pragma once

#include "features/consumption/states/view_description.h"

#include <QString>
#include <vector>

// The dashboard's views, in the sidebar's order: the home page, the views of a month, and About.
namespace view_list {

const std::vector<const ViewDescription*>& all();
// The view named so, or none.
const ViewDescription* find(const QString& name);
// The view a name without a view shows.
const ViewDescription& home();
// The views of a month that `pellmore export` makes files of, in the list's order.
std::vector<const ViewDescription*> exportable();

}  // namespace view_list
