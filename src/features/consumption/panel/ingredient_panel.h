#pragma once

#include "core/utils/quantity_formatter.h"
#include "features/consumption/panel/ingredient_entry.h"
#include "services/documents/category.h"

#include <QHash>
#include <QString>
#include <vector>

// The month's ingredients grouped by category, as the left panel of every analysis view lists them.

// The group of ingredients that no reference item names.
inline const QString kUncategorizedKey = QStringLiteral("__uncategorized__");

// Reference items by `name`; a later item of the same name replaces an earlier one.
using ItemsByName = QHash<QString, ItemWithCategory>;
ItemsByName indexItemsByName(const std::vector<ItemWithCategory>& items);

struct CategorySection {
    QString key;
    // "Autres" and "📦" when no category has the key; an empty icon stays empty.
    QString category_name;
    QString category_icon;
    // Sorted by name, by code units.
    std::vector<IngredientEntry> items;
    // The sum in grams: a kilogram quantity (unit compared case-insensitively) counts a thousand
    // times, any other quantity as it is.
    FormattedQuantity total;

    int itemCount() const { return static_cast<int>(items.size()); }
};

// Groups by the category of each entry's reference item, entries by name, groups by category name
// (by code units, no locale), the uncategorized group last.
std::vector<CategorySection> buildLeftPanel(const std::vector<IngredientEntry>& entries,
                                            const ItemsByName& itemsByName,
                                            const std::vector<Category>& categories);
