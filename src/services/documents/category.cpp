/*
 * Turns the back office's JSON for categories and items into records, one object at a time. The
 * single-record and list entry points share one reader function per record type, so an element of
 * a list meets the same rules as a lone object. Each function walks the fields in whatever order
 * they come, notes the required keys it has seen and only then decides whether the record is
 * complete.
 */
#include "services/documents/category.h"

#include "core/json/json_reader.h"

using json::keyIs;
using json::Object;
using json::Reader;
using json::Value;

struct CategoryJson {
    static Category category(Reader& r, const Object& object) {
        Category category;
        // Flags rather than a test for empty text, so that a missing key is told apart from a key
        // holding an empty string.
        bool hasId = false;
        bool hasName = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "category_id")) {
                category.category_id_ = r.string(field, key);
                hasId = true;
            } else if (keyIs(key, "category_name")) {
                category.category_name_ = r.string(field, key);
                hasName = true;
            } else if (keyIs(key, "category_icon")) {
                // No default icon here: the panel decides what an empty icon looks like.
                category.category_icon_ = r.stringOr(field, key, QString());
            } else {
                r.skip(field, key);
            }
        });
        // Checked after the walk because keys may come in any order; with both absent, category_id
        // is the one reported.
        if (!hasId) {
            r.failMissing("category_id");
        }
        if (!hasName) {
            r.failMissing("category_name");
        }
        return category;
    }

    static ItemWithCategory item(Reader& r, const Object& object) {
        ItemWithCategory item;
        bool hasId = false;
        bool hasName = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "item_id")) {
                r.stringView(field, key);  // checked only: nothing refers to items by id
                // The id is dropped, yet an item without one is still refused below.
                hasId = true;
            } else if (keyIs(key, "name")) {
                item.name_ = r.string(field, key);
                hasName = true;
            } else if (keyIs(key, "category_id")) {
                // Optional here, unlike in category(): an item without a category keeps an empty
                // id.
                item.category_id_ = r.stringOr(field, key, QString());
            } else if (keyIs(key, "category_name") || keyIs(key, "category_icon") || keyIs(key, "unit")) {
                r.optionalStringView(field, key);  // checked only: the categories list carries these
            } else {
                r.skip(field, key);
            }
        });
        if (!hasId) {
            r.failMissing("item_id");
        }
        if (!hasName) {
            r.failMissing("name");
        }
        return item;
    }
};

Category Category::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), CategoryJson::category);
}

std::vector<Category> Category::listFromJson(json::Text utf8Json) {
    return json::readListDocument<Category>(std::move(utf8Json), CategoryJson::category);
}

ItemWithCategory ItemWithCategory::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), CategoryJson::item);
}

std::vector<ItemWithCategory> ItemWithCategory::listFromJson(json::Text utf8Json) {
    return json::readListDocument<ItemWithCategory>(std::move(utf8Json), CategoryJson::item);
}
