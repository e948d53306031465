/*
 * Groups ingredient entries into category sections ready for display. buildLeftPanel finds each
 * entry's reference item through the index that indexItemsByName makes, files the entry under that
 * item's category id, then sorts, names and totals each section, and orders the sections last.
 */
#include "features/consumption/panel/ingredient_panel.h"

#include <algorithm>

namespace {

// Points into the caller's vector, so the result holds only while that vector is unchanged. The
// first category with the id wins; null means none has it.
const Category* categoryWithId(const std::vector<Category>& categories, const QString& id) {
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const Category& c) { return c.category_id() == id; });
    return found == categories.end() ? nullptr : &*found;
}

// QString's operator< compares UTF-16 code units, which is the order wanted: no collation, no folding.
bool byCodeUnits(const QString& a, const QString& b) {
    return a < b;
}

FormattedQuantity sectionTotal(const std::vector<IngredientEntry>& items) {
    double grams = 0.0;
    for (const IngredientEntry& entry : items) {
        // For example 1.5 "KG" and 200 "g" give 1500 + 200 = 1700. An entry without a unit is
        // added as it stands.
        const bool kilograms =
            entry.unit && entry.unit->compare(QLatin1String("kg"), Qt::CaseInsensitive) == 0;
        grams += kilograms ? entry.quantity * 1000 : entry.quantity;
    }
    return formatQuantityWithUnit(QStringLiteral("g"), grams);
}

}  // namespace

ItemsByName indexItemsByName(const std::vector<ItemWithCategory>& items) {
    ItemsByName byName;
    byName.reserve(static_cast<qsizetype>(items.size()));
    for (const ItemWithCategory& item : items) {
        byName.insert(item.name(), item);
    }
    return byName;
}

std::vector<CategorySection> buildLeftPanel(const std::vector<IngredientEntry>& entries,
                                            const ItemsByName& itemsByName,
                                            const std::vector<Category>& categories) {
    std::vector<CategorySection> sections;
    // Holds positions rather than pointers, because push_back may move the sections. The position
    // is taken before the push: the first key gets 0, the second 1.
    QHash<QString, std::size_t> sectionOfKey;
    for (const IngredientEntry& entry : entries) {
        const auto item = itemsByName.constFind(entry.item_name);
        // A category id that no category has is still used as the key, so its entries form a
        // section apart from the uncategorized one.
        const QString key = item == itemsByName.cend() ? kUncategorizedKey : item->category_id();
        auto at = sectionOfKey.constFind(key);
        if (at == sectionOfKey.cend()) {
            at = sectionOfKey.insert(key, sections.size());
            sections.push_back(CategorySection{key, {}, {}, {}, {}});
        }
        sections[*at].items.push_back(entry);
    }

    for (CategorySection& section : sections) {
        // Stable, so entries of the same name keep the order they came in.
        std::stable_sort(section.items.begin(), section.items.end(),
                         [](const IngredientEntry& a, const IngredientEntry& b) {
                             return byCodeUnits(a.item_name, b.item_name);
                         });
        const Category* category = categoryWithId(categories, section.key);
        section.category_name = category ? category->category_name() : QStringLiteral("Autres");
        section.category_icon = category ? category->category_icon() : QStringLiteral("📦");
        section.total = sectionTotal(section.items);
    }

    // The label a group sorts by: its category's name, or its key when no category has it.
    const auto sortLabel = [&](const CategorySection& section) {
        const Category* category = categoryWithId(categories, section.key);
        return category ? category->category_name() : section.key;
    };
    std::stable_sort(sections.begin(), sections.end(),
                     [&](const CategorySection& a, const CategorySection& b) {
                         const bool aLast = a.key == kUncategorizedKey;
                         const bool bLast = b.key == kUncategorizedKey;
                         // When just one of the two is the uncategorized group, the other goes
                         // first whatever the names. If b is that group, bLast is true and a
                         // precedes it.
                         if (aLast != bLast) {
                             return bLast;
                         }
                         return byCodeUnits(sortLabel(a), sortLabel(b));
                     });
    return sections;
}
