/*
 * Builds the tree of item, machine type, week and machine from one JSON document in a single
 * downward pass. month() hands the elements of "items" to item(), which hands machine types to
 * machineType(), which hands weeks to week(), whose machines go to the shared reader in
 * BreakdownRecordsJson. Each fromJson enters this chain at its own level, so a subtree read alone
 * obeys the same rules as one inside a month. The figures at each level are stored as received;
 * nothing here sums the children or compares them with their parent.
 */
#include "services/documents/machine_breakdown.h"

#include "core/json/json_reader.h"
#include "services/documents/breakdown_records_json.h"

using json::keyIs;
using json::Object;
using json::Reader;
using json::Value;

struct MachineBreakdownJson {
    static WeekMachineBreakdown week(Reader& r, const Object& object) {
        WeekMachineBreakdown week;
        // week_ starts at 0, so its value can't show whether the key was present: {"week": 0}
        // passes and {} fails.
        bool hasWeek = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "week")) {
                week.week_ = r.integer(field, key);
                hasWeek = true;
            } else if (keyIs(key, "quantity")) {
                // An absent quantity stays 0.0, which the record does not tell apart from a
                // reported zero.
                week.quantity_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "unit")) {
                week.unit_ = r.unit(field, key);
            } else if (keyIs(key, "visit_count")) {
                week.visit_count_ = r.integerOr(field, key, 0);
            } else if (keyIs(key, "status")) {
                // Without this key the record keeps the statusNormal() it was built with.
                week.status_ = r.status(field, key);
            } else if (keyIs(key, "machines")) {
                // Assigned, not appended: if "machines" is repeated, the later list replaces the
                // earlier one.
                week.machines_ = r.objectList<MachineDetail>(field, key, BreakdownRecordsJson::machine);
            } else if (keyIs(key, "stats")) {
                // Null and an absent key both leave stats_ without a value, so callers must test
                // it before use.
                week.stats_ = BreakdownRecordsJson::weekStats(r, field, key);
            } else {
                r.skip(field, key);
            }
        });
        if (!hasWeek) {
            r.failMissing("week");
        }
        return week;
    }

    static MachineTypeBreakdown machineType(Reader& r, const Object& object) {
        MachineTypeBreakdown type;
        // machine_type is the only required key at this level; a type without "weeks" is still
        // valid and has an empty list.
        bool hasType = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "machine_type")) {
                type.machine_type_ = r.sharedString(field, key);
                hasType = true;
            } else if (keyIs(key, "quantity")) {
                type.quantity_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "unit")) {
                type.unit_ = r.unit(field, key);
            } else if (keyIs(key, "visit_count")) {
                type.visit_count_ = r.integerOr(field, key, 0);
            } else if (keyIs(key, "weeks")) {
                // week is the static reader above; the local record is named type, so it does not
                // hide that function.
                type.weeks_ = r.objectList<WeekMachineBreakdown>(field, key, week);
            } else {
                r.skip(field, key);  // machine types carry no status of their own
            }
        });
        if (!hasType) {
            r.failMissing("machine_type");
        }
        return type;
    }

    static ItemMachineBreakdown item(Reader& r, const Object& object) {
        ItemMachineBreakdown item;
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
            } else if (keyIs(key, "machine_types")) {
                // The nested list is read before item() checks for its own name, so a bad machine
                // type is reported ahead of a missing item_name.
                item.machine_types_ = r.objectList<MachineTypeBreakdown>(field, key, machineType);
            } else {
                r.skip(field, key);
            }
        });
        if (!hasName) {
            r.failMissing("item_name");
        }
        return item;
    }

    static MonthlyMachineBreakdown month(Reader& r, const Object& object) {
        MonthlyMachineBreakdown month;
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
                month.items_ = r.objectList<ItemMachineBreakdown>(field, key, item);
            } else {
                r.skip(field, key);
            }
        });
        // Both parts of the period are demanded although neither is stored; a month without
        // "items" passes and is empty.
        if (!hasYear) {
            r.failMissing("year");
        }
        if (!hasMonth) {
            r.failMissing("month");
        }
        return month;
    }
};

WeekMachineBreakdown WeekMachineBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), MachineBreakdownJson::week);
}

MachineTypeBreakdown MachineTypeBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), MachineBreakdownJson::machineType);
}

ItemMachineBreakdown ItemMachineBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), MachineBreakdownJson::item);
}

MonthlyMachineBreakdown MonthlyMachineBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), MachineBreakdownJson::month);
}
