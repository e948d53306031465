#pragma once

#include <QString>
#include <algorithm>
#include <vector>

// The first record of `items` whose item_name() is `itemName` (exact text), or none. Every breakdown
// lists its ingredients this way, and a view looks up its selection by name.
template <typename Item>
const Item* findItemNamed(const std::vector<Item>& items, const QString& itemName) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const Item& item) { return item.item_name() == itemName; });
    return found == items.end() ? nullptr : &*found;
}
