#pragma once

#include "features/consumption/panel/ingredient_panel.h"
#include "services/documents/category.h"

#include <QCoroTask>
#include <functional>
#include <optional>
#include <vector>

class MonthSource;
class MonthViewState;

// The back office's ingredients and categories, which group a month's ingredients as the panel does.
struct ReferenceData {
    ItemsByName itemsByName;
    std::vector<Category> categories;
};

// Both lists, asked at once (the copies kept on this computer when the back office cannot be reached),
// or none when either fails: a view without them shows its ingredients ungrouped and says nothing.
QCoro::Task<std::optional<ReferenceData>> fetchReferenceData(MonthSource& months);
// The same for a view, into its `reference`, then `received()`; nothing when the lists do not come or
// the view is gone by then.
QCoro::Task<> loadReferenceData(MonthViewState& view, ReferenceData& reference,
                                std::function<void()> received);
