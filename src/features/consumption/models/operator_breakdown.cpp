/*
 * Turns an operator breakdown document into nested records: a month holds items, an item weeks, a
 * week operators, an operator machines. Each reader walks the fields of its object once, in
 * whatever order they come, fills one record and hands a nested list to the reader one level down.
 * Required keys are noted in flags during the walk and checked after it. The fromJson functions at
 * the end enter this chain at any of the five levels, so a record read alone goes through the same
 * code as one nested in a month.
 */
#include "features/consumption/models/operator_breakdown.h"

#include "core/json/json_reader.h"
#include "features/consumption/models/breakdown_records_json.h"

using json::keyIs;
using json::Object;
using json::Reader;
using json::Value;

// The readers share one signature, a Reader and an Object in and a record out, because they are
// passed by name both to objectList for nested lists and to readObjectDocument for whole
// documents. A change to one signature has to suit both uses.
struct OperatorBreakdownJson {
    static OperatorMachineDetail machine(Reader& r, const Object& object) {
        OperatorMachineDetail machine;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            // Only this key is taken here. All others, unknown ones included, go on to
            // machineField, so this function has no skip branch of its own.
            if (keyIs(key, "machine_type")) {
                machine.machine_type_ = r.sharedStringOr(field, key, QString());
            } else {
                BreakdownRecordsJson::machineField(r, key, field, machine);
            }
        });
        return machine;
    }

    static OperatorComparison comparison(Reader& r, const Object& object) {
        OperatorComparison comparison;
        // Held aside until the walk ends, because the fallback needs the id and operator_id may
        // come after operator_name. With id "17" and an empty name, the operator's name becomes
        // "17"; with neither key, both stay empty.
        std::optional<QString> name;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "operator_id")) {
                // No text for the id gives an empty string rather than a failure: unlike the week
                // number or the item name, the id is not a required key.
                comparison.operator_id_ = r.scalarText(field, key).value_or(QString());
            } else if (keyIs(key, "operator_name")) {
                name = r.scalarText(field, key);
            } else if (keyIs(key, "quantity")) {
                comparison.quantity_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "unit")) {
                comparison.unit_ = r.unit(field, key);
            } else if (keyIs(key, "visit_count")) {
                comparison.visit_count_ = r.integerOr(field, key, 0);
            } else if (keyIs(key, "quantity_per_visit")) {
                comparison.quantity_per_visit_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "status")) {
                comparison.status_ = r.status(field, key);
            } else if (keyIs(key, "machines")) {
                comparison.machines_ = r.objectList<OperatorMachineDetail>(field, key, machine);
            } else {
                r.skip(field, key);
            }
        });
        // An operator without a name is shown and exported under its id.
        comparison.operator_name_ = name && !name->isEmpty() ? std::move(*name) : comparison.operator_id_;
        return comparison;
    }

    static WeekOperatorBreakdown week(Reader& r, const Object& object) {
        WeekOperatorBreakdown week;
        // A flag rather than a test of week_, since no number read from the document could stand
        // for "absent".
        bool hasWeek = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "week")) {
                // Read without a fallback value, unlike the quantities and counts around it: the
                // week number identifies the record.
                week.week_ = r.integer(field, key);
                hasWeek = true;
            } else if (keyIs(key, "quantity")) {
                week.quantity_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "unit")) {
                week.unit_ = r.unit(field, key);
            } else if (keyIs(key, "visit_count")) {
                // The result is dropped on purpose. Without this branch the key would go to skip,
                // and its type would no longer be checked.
                r.integerOr(field, key, 0);  // checked only
            } else if (keyIs(key, "status")) {
                r.optionalStringView(field, key);  // checked only
            } else if (keyIs(key, "operators")) {
                week.operators_ = r.objectList<OperatorComparison>(field, key, comparison);
            } else if (keyIs(key, "stats")) {
                week.stats_ = BreakdownRecordsJson::weekStats(r, field, key);
            } else {
                r.skip(field, key);
            }
        });
        // Can only be tested here: until the last field has been seen, the key may still come.
        if (!hasWeek) {
            r.failMissing("week");
        }
        return week;
    }

    static ItemOperatorBreakdown item(Reader& r, const Object& object) {
        ItemOperatorBreakdown item;
        // Records that the key was present, not that it has text, so an empty name is not taken
        // for a missing one.
        bool hasName = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "item_name")) {
                item.item_name_ = r.string(field, key);
                hasName = true;
            } else if (keyIs(key, "quantity")) {
                item.quantity_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "unit")) {
                item.unit_ = r.unit(field, key);
            } else if (keyIs(key, "visit_count")) {
                item.visit_count_ = r.integerOr(field, key, 0);
            } else if (keyIs(key, "status")) {
                item.status_ = r.status(field, key);
            } else if (keyIs(key, "weeks")) {
                item.weeks_ = r.objectList<WeekOperatorBreakdown>(field, key, week);
            } else {
                r.skip(field, key);
            }
        });
        if (!hasName) {
            r.failMissing("item_name");
        }
        return item;
    }

    static MonthlyOperatorBreakdown month(Reader& r, const Object& object) {
        MonthlyOperatorBreakdown month;
        // Neither number is stored, so these flags are the only trace that the two keys were
        // there.
        bool hasYear = false;
        bool hasMonth = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "year")) {
                r.integer(field, key);  // checked only: the view uses the period it asked for
                hasYear = true;
            } else if (keyIs(key, "month")) {
                r.integer(field, key);
                hasMonth = true;
            } else if (keyIs(key, "items")) {
                month.items_ = r.objectList<ItemOperatorBreakdown>(field, key, item);
            } else {
                r.skip(field, key);
            }
        });
        if (!hasYear) {
            r.failMissing("year");
        }
        if (!hasMonth) {
            r.failMissing("month");
        }
        return month;
    }
};

// The text is taken by value and moved on to the document reader, here and in the functions below,
// so a caller that moves its text in hands it over without a copy.
OperatorMachineDetail OperatorMachineDetail::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::machine);
}

OperatorComparison OperatorComparison::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::comparison);
}

WeekOperatorBreakdown WeekOperatorBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::week);
}

ItemOperatorBreakdown ItemOperatorBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::item);
}

// The outermost entry: one call runs through month, item, week, comparison and machine for the
// whole document.
MonthlyOperatorBreakdown MonthlyOperatorBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::month);
}
