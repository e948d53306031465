#pragma once

#include "features/consumption/panel/ingredient_panel.h"
#include "services/documents/category.h"

#include <QCoroTask>
#include <optional>
#include <vector>

class MonthSource;

// The back office's ingredients and categories, which group a month's ingredients as the panel does.
struct ReferenceData {
    ItemsByName itemsByName;
    std::vector<Category> categories;
};

// Both lists, asked at once (the copies kept on this computer when the back office cannot be reached),
// or none when either fails: a view without them shows its ingredients ungrouped and says nothing.
QCoro::Task<std::optional<ReferenceData>> fetchReferenceData(MonthSource& months);
