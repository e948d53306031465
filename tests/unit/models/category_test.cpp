/*
 * Checks how the lists of categories and of items with their category are read from JSON. Good
 * bodies go through the list readers and the single-object readers, and the getters are compared
 * with the literal input. Bad bodies are rows of a table: one parameterized test picks the list
 * reader by a flag and compares the whole text of the JsonReadError, which names the place first
 * and then what was expected and found.
 */
#include <gtest/gtest.h>

#include "core/json/json_read_error.h"
#include "services/documents/category.h"

namespace {

TEST(CategoryList, NullAndEmptyArrayGiveEmptyLists) {
    // Null counts as a list with no elements, not as an error, and whitespace around or inside the
    // body changes nothing.
    for (const char* body : {"null", "[]", " null\n", "[ ]"}) {
        EXPECT_TRUE(Category::listFromJson(body).empty()) << body;
        EXPECT_TRUE(ItemWithCategory::listFromJson(body).empty()) << body;
    }
}

TEST(CategoryList, ReadsCategoriesInResponseOrder) {
    // The ids come as c2, c1, c3, so a reader that sorted them would fail here. The extra "sort"
    // key must be passed over without an error.
    const auto categories = Category::listFromJson(R"([
        {"category_id": "c2", "category_name": "Boissons", "category_icon": "☕", "sort": 3},
        {"category_id": "c1", "category_name": "Consommables"},
        {"category_id": "c3", "category_name": "Épicerie", "category_icon": null}
    ])");
    // ASSERT rather than EXPECT: a shorter list ends the test here instead of being indexed past
    // its end.
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].category_id(), "c2");
    EXPECT_EQ(categories[0].category_name(), "Boissons");
    EXPECT_EQ(categories[0].category_icon(), QString::fromUtf8("☕"));
    // No icon, or a null one, is the empty text, not a default icon.
    EXPECT_EQ(categories[1].category_icon(), QString());
    EXPECT_EQ(categories[2].category_name(), QString::fromUtf8("Épicerie"));
    EXPECT_EQ(categories[2].category_icon(), QString());
}

TEST(ItemList, ReadsNameAndCategoryAndDropsCheckedKeys) {
    const auto items = ItemWithCategory::listFromJson(R"([
        {"item_id": "i1", "name": "Café en grains", "category_id": "c2", "category_name": "Boissons",
         "category_icon": "☕", "unit": "g"},
        {"item_id": "i2", "name": "Gobelets", "category_id": null, "unit": null},
        {"item_id": "i3", "name": "Sucre"}
    ])");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name(), QString::fromUtf8("Café en grains"));
    EXPECT_EQ(items[0].category_id(), "c2");
    // A null category_id and an absent one both read as the empty text. QString compares null and
    // empty texts as equal, so this does not tell the two apart.
    EXPECT_EQ(items[1].category_id(), QString());
    EXPECT_EQ(items[2].category_id(), QString());
}

TEST(CategoryRecords, SingleObjectReaders) {
    const Category category = Category::fromJson(R"({"category_id": "c", "category_name": "N"})");
    EXPECT_EQ(category.category_id(), "c");
    const ItemWithCategory item = ItemWithCategory::fromJson(R"({"item_id": "i", "name": "Sucre"})");
    EXPECT_EQ(item.name(), "Sucre");
}

struct ListFailure {
    const char* name;
    bool items;  // which list reader
    const char* body;
    const char* message;  // JsonReadError::what()
};

class ReferenceListFailures : public testing::TestWithParam<ListFailure> {};

// One bad element fails the whole read: in ElementNotObject the first element is good, yet the
// error for [1] comes instead of a list of one.
TEST_P(ReferenceListFailures, FailTheWholeList) {
    const ListFailure& row = GetParam();
    try {
        if (row.items) {
            ItemWithCategory::listFromJson(row.body);
        } else {
            Category::listFromJson(row.body);
        }
        // Reached only when the reader returns normally. An exception of another type is not
        // caught below, and gtest reports it as a failure of the row.
        FAIL() << "no error for " << row.body;
    } catch (const JsonReadError& error) {
        EXPECT_STREQ(error.what(), row.message);
    }
}

// The last argument names each row's test after its first field, as in
// Rows/ReferenceListFailures.FailTheWholeList/ObjectBody. A new row therefore needs a name that is
// unique here and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReferenceListFailures,
    testing::Values(
        ListFailure{"ObjectBody", false, R"({"error": "x"})",
                    "(top level): expected an array or null, got an object"},
        ListFailure{"StringBody", true, R"("items")",
                    "(top level): expected an array or null, got \"items\""},
        ListFailure{"EmptyBody", false, "", "(top level): malformed JSON (Empty: no JSON found)"},
        ListFailure{"ElementNotObject", false, R"([{"category_id": "a", "category_name": "A"}, 5])",
                    "[1]: expected an object, got 5"},
        ListFailure{"MissingName", false, R"([{"category_id": "a"}])",
                    "[0].category_name: required key missing"},
        ListFailure{"NullId", false, R"([{"category_id": null, "category_name": "A"}])",
                    "[0].category_id: expected a string, got null"},
        ListFailure{"NumericIcon", false,
                    R"([{"category_id": "a", "category_name": "A", "category_icon": 1}])",
                    "[0].category_icon: expected a string, got 1"},
        // The unit is not kept, but its type is still checked.
        ListFailure{"NumericUnit", true, R"([{"item_id": "i", "name": "Sucre", "unit": 5}])",
                    "[0].unit: expected a string, got 5"},
        ListFailure{"MissingItemId", true, R"([{"name": "Sucre"}])", "[0].item_id: required key missing"},
        ListFailure{"NumericCategoryName", true, R"([{"item_id": "i", "name": "S", "category_name": false}])",
                    "[0].category_name: expected a string, got false"},
        ListFailure{"TrailingComma", true, R"([{"item_id": "i", "name": "S"},])",
                    "(top level): malformed JSON (The JSON document has an improper structure: missing or "
                    "superfluous commas, braces, missing keys, etc.)"}),
    [](const testing::TestParamInfo<ListFailure>& info) { return std::string(info.param.name); });

}  // namespace
