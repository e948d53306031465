/*
 * Turns JSON objects into consumption records, with one static reader for each level: month, week,
 * day and ingredient total. A reader visits the fields in the order they come, assigns the known
 * ones and passes the others to skip(). The outer readers hand the inner ones to objectList() for
 * their nested lists, and each fromJson() starts at its own level through readObjectDocument().
 * Where a key is repeated, the later value replaces the earlier one.
 */
#include "services/documents/tally.h"

#include "services/documents/item_lookup.h"

#include <algorithm>

#include "core/json/json_reader.h"

using json::keyIs;
using json::Object;
using json::Reader;
using json::Value;

// The records befriend this struct, which fills their private fields directly; outside it they
// offer only const access.
struct TallyJson {
    static ItemTotal itemTotal(Reader& r, const Object& object) {
        ItemTotal total;
        bool hasName = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "item_name")) {
                total.item_name_ = r.sharedString(field, key);  // recurs in every week and day
                hasName = true;
            } else if (keyIs(key, "quantity")) {
                // The key may also be left out: nothing checks for it afterwards, so the quantity
                // stays at the 0.0 of an empty record, as visit_count stays at 0 and the unit
                // stays absent.
                total.quantity_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "unit")) {
                total.unit_ = r.unit(field, key);
            } else if (keyIs(key, "visit_count")) {
                total.visit_count_ = r.integerOr(field, key, 0);
            } else {
                r.skip(field, key);
            }
        });
        // Tested only after the last field, since the keys of an object may come in any order.
        if (!hasName) {
            r.failMissing("item_name");
        }
        return total;
    }

    static std::vector<ItemTotal> totals(Reader& r, const Value& value, std::string_view key) {
        return r.objectList<ItemTotal>(value, key, itemTotal);
    }

    static DayBreakdown day(Reader& r, const Object& object) {
        DayBreakdown day;
        bool hasDate = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "date")) {
                day.date_ = r.string(field, key);
                hasDate = true;
            } else if (keyIs(key, "totals")) {
                // Not required: a day holding nothing but its date is read with an empty list, and
                // so are a week's totals and days.
                day.totals_ = totals(r, field, key);
            } else {
                r.skip(field, key);
            }
        });
        if (!hasDate) {
            r.failMissing("date");
        }
        return day;
    }

    static WeekBreakdown week(Reader& r, const Object& object) {
        WeekBreakdown week;
        bool hasWeek = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "week")) {
                // Read with no fallback value, unlike visit_count: the week number identifies the
                // record.
                week.week_ = r.integer(field, key);
                hasWeek = true;
            } else if (keyIs(key, "totals")) {
                week.totals_ = totals(r, field, key);
            } else if (keyIs(key, "days")) {
                week.days_ = r.objectList<DayBreakdown>(field, key, day);
            } else {
                r.skip(field, key);
            }
        });
        if (!hasWeek) {
            r.failMissing("week");
        }
        return week;
    }

    static MonthlyBreakdown month(Reader& r, const Object& object) {
        MonthlyBreakdown month;
        // The two flags are all that is retained of the period; they let a body without it be
        // refused although its values are dropped.
        bool hasYear = false;
        bool hasMonth = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "year")) {
                r.integer(field, key);  // checked only: the view uses the period it asked for
                hasYear = true;
            } else if (keyIs(key, "month")) {
                r.integer(field, key);
                hasMonth = true;
            } else if (keyIs(key, "totals")) {
                month.totals_ = totals(r, field, key);
            } else if (keyIs(key, "weeks")) {
                month.weeks_ = r.objectList<WeekBreakdown>(field, key, week);
            } else {
                r.skip(field, key);
            }
        });
        // The year is tested first, so an empty object fails on "year", and "month" is named only
        // when the year was there.
        if (!hasYear) {
            r.failMissing("year");
        }
        if (!hasMonth) {
            r.failMissing("month");
        }
        return month;
    }
};

ItemTotal ItemTotal::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), TallyJson::itemTotal);
}

DayBreakdown DayBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), TallyJson::day);
}

WeekBreakdown WeekBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), TallyJson::week);
}

MonthlyBreakdown MonthlyBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), TallyJson::month);
}

const ItemTotal* findItemTotal(const std::vector<ItemTotal>& totals, const QString& itemName) {
    // The result points into `totals`, so it lasts only as long as that vector is neither changed
    // nor destroyed.
    return findItemNamed(totals, itemName);
}
