#pragma once

#include "features/consumption/panel/ingredient_panel.h"
#include "services/documents/category.h"

#include <QCoroTask>
#include <optional>
#include <vector>

class ApiService;

// The back office's ingredients and categories, which group a month's ingredients as the panel does.
struct ReferenceData {
    ItemsByName itemsByName;
    std::vector<Category> categories;
};

// Both lists, asked at once, or none when either fails: a view without them shows its ingredients
// ungrouped and says nothing.
QCoro::Task<std::optional<ReferenceData>> fetchReferenceData(ApiService& api);
