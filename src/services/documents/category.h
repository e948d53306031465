#pragma once

#include <QString>
#include <vector>

#include "core/json/json_text.h"

// Reference data: the ingredient categories and the ingredients ("items") of the back office.
// Records are immutable once read; every reader throws JsonReadError on malformed or ill-typed JSON.

// One ingredient category.
class Category {
public:
    Category() = default;  // an empty record

    // One category from a document whose top-level value is a category object.
    static Category fromJson(json::Text utf8Json);
    // The body of the categories endpoint: null gives an empty list, an array gives one record per
    // element in array order, anything else fails.
    static std::vector<Category> listFromJson(json::Text utf8Json);

    const QString& category_id() const { return category_id_; }
    const QString& category_name() const { return category_name_; }
    // Empty when the back office gives none.
    const QString& category_icon() const { return category_icon_; }

private:
    friend struct CategoryJson;

    QString category_id_;
    QString category_name_;
    QString category_icon_;
};

// One ingredient of the reference list; `name` ties it to the "item_name" of every breakdown.
class ItemWithCategory {
public:
    ItemWithCategory() = default;  // an empty record

    static ItemWithCategory fromJson(json::Text utf8Json);
    static std::vector<ItemWithCategory> listFromJson(json::Text utf8Json);

    const QString& name() const { return name_; }
    // Empty when the back office gives none.
    const QString& category_id() const { return category_id_; }

private:
    friend struct CategoryJson;

    QString name_;
    QString category_id_;
};
