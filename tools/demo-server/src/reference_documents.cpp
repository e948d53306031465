/*
 * Writes a company's categories and items as two JSON arrays, each streamed through a JsonWriter
 * into a local string that is then returned. Entries keep the order of the company's own vectors,
 * and a missing optional value becomes an explicit null.
 */
#include "company_history.h"
#include "documents.h"
#include "json_writer.h"

namespace demo {

std::string categoriesDocument(const Company& company) {
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    for (const Category& c : company.categories) {
        w.beginObject().field("category_id", c.id).field("category_name", c.name).key("category_icon");
        if (c.icon) {
            w.string(*c.icon);
        } else {
            w.null();
        }
        w.endObject();
    }
    w.endArray();
    return out;
}

std::string itemsDocument(const Company& company) {
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    for (size_t i = 0; i < company.items.size(); ++i) {
        const Item& item = company.items[i];
        const Category* category = nullptr;
        // The scan has no early exit, so the last category wins if two share an id. An id that
        // matches none leaves the pointer null: name and icon are then null while category_id
        // still shows the item's value.
        for (const Category& c : company.categories) {
            if (item.categoryId && c.id == *item.categoryId) {
                category = &c;
            }
        }
        w.beginObject().field("item_id", item.id).field("name", item.name);
        w.key("category_id");
        item.categoryId ? w.string(*item.categoryId) : w.null();
        w.key("category_name");
        category ? w.string(category->name) : w.null();
        w.key("category_icon");
        category && category->icon ? w.string(*category->icon) : w.null();
        w.field("unit", currentUnit(company, static_cast<int>(i)));
        w.endObject();
    }
    w.endArray();
    return out;
}

}  // namespace demo
