/*
 * Reads the monthly machine breakdown from JSON, from the month down through items, machine types
 * and weeks to single machines. Each level has one function in MachineBreakdownJson that fills its
 * record, and the level above passes that function to the reader for its nested list or object.
 * The fromJson methods start the same functions at the root of a document, so a record is read by
 * the same rules whether it is nested or stands alone.
 */
#include "features/consumption/models/machine_breakdown.h"

#include "core/json/json_reader.h"
#include "features/consumption/models/consumption_stats_json.h"
#include "features/consumption/models/machine_day_json.h"
#include "features/consumption/models/machine_detail_json.h"

using json::keyIs;
using json::Object;
using json::Reader;
using json::Value;

struct MachineBreakdownJson {
    // Thresholds that the object does not give stay at 0. An elevated threshold of 0 is also the
    // value for which buildThresholdChips returns no chips.
    static ConsumptionStats stats(Reader& r, const Object& object) {
        const ConsumptionStatsJson figures = ConsumptionStatsJson::read(r, object);
        ConsumptionStats stats;
        stats.threshold_elevated_ = figures.threshold_elevated;
        stats.threshold_critical_ = figures.threshold_critical;
        return stats;
    }

    static MachineDayBreakdown day(Reader& r, const Object& object) {
        MachineDayJson figures = MachineDayJson::read(r, object, true);
        MachineDayBreakdown day;
        // The texts are moved because figures is a local that is not used again; the numbers are
        // simply copied.
        day.date_ = std::move(figures.date);
        day.quantity_ = figures.quantity;
        day.unit_ = std::move(figures.unit);
        day.visit_count_ = figures.visit_count;
        return day;
    }

    static MachineDetail machine(Reader& r, const Object& object) {
        // The shared reader returns plain figures, which are copied field by field into the
        // record, so a field added to MachineDetailJson reaches the record only if it is also
        // assigned here.
        MachineDetailJson figures = MachineDetailJson::read(r, object, false);
        MachineDetail machine;
        machine.serial_number_ = std::move(figures.serial_number);
        machine.client_name_ = std::move(figures.client_name);
        machine.location_name_ = std::move(figures.location_name);
        machine.quantity_ = figures.quantity;
        machine.unit_ = std::move(figures.unit);
        machine.visit_count_ = figures.visit_count;
        machine.status_ = std::move(figures.status);
        return machine;
    }

    static WeekMachineBreakdown week(Reader& r, const Object& object) {
        WeekMachineBreakdown week;
        // Records whether the key was seen at all, since the number alone could not tell an absent
        // week from one given as 0.
        bool hasWeek = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "week")) {
                week.week_ = r.integer(field, key);
                hasWeek = true;
            } else if (keyIs(key, "quantity")) {
                week.quantity_ = r.numberOr(field, key, 0.0);
            } else if (keyIs(key, "unit")) {
                week.unit_ = r.unit(field, key);
            } else if (keyIs(key, "visit_count")) {
                week.visit_count_ = r.integerOr(field, key, 0);
            } else if (keyIs(key, "status")) {
                week.status_ = r.status(field, key);
            } else if (keyIs(key, "machines")) {
                // Each element of the list goes through machine() above, so its rules hold for
                // every machine of the week.
                week.machines_ = r.objectList<MachineDetail>(field, key, machine);
            } else if (keyIs(key, "stats")) {
                // Null is a valid way to say that the week has no statistics, so it is handled
                // before nestedObject is asked to read an object. The optional then stays empty,
                // which differs from statistics whose thresholds are 0.
                if (r.isNull(field)) {
                    week.stats_.reset();
                } else {
                    week.stats_ = r.nestedObject(field, key, stats);
                }
            } else {
                r.skip(field, key);
            }
        });
        // Checked only after the loop, because the keys of a JSON object may come in any order.
        // The other fields are optional and keep the record's initial values when absent.
        if (!hasWeek) {
            r.failMissing("week");
        }
        return week;
    }

    // The name is the one required key, as the grid uses it for row key and label. The level of
    // the type's row is derived from its weeks by rowStatusLevel.
    static MachineTypeBreakdown machineType(Reader& r, const Object& object) {
        MachineTypeBreakdown type;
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

    // Quantity and visit count are taken as the document states them and not compared with the
    // sums of the machine types. The grids print them as the month's total, so that total may
    // differ from what the rows add up to.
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
        // Year and month have a flag each so that the report can name the key that is absent.
        bool hasMonth = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (keyIs(key, "year")) {
                r.integer(field, key);  // checked only: the view uses the period it asked for
                hasYear = true;
            } else if (keyIs(key, "month")) {
                // The value is dropped as well; the call remains so that a month that is not an
                // integer is still noticed.
                r.integer(field, key);
                hasMonth = true;
            } else if (keyIs(key, "items")) {
                month.items_ = r.objectList<ItemMachineBreakdown>(field, key, item);
            } else {
                r.skip(field, key);
            }
        });
        // With both keys absent, the year is the one reported first. A month without "items" is
        // accepted and keeps the list it was constructed with.
        if (!hasYear) {
            r.failMissing("year");
        }
        if (!hasMonth) {
            r.failMissing("month");
        }
        return month;
    }
};

ConsumptionStats ConsumptionStats::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, MachineBreakdownJson::stats);
}

MachineDayBreakdown MachineDayBreakdown::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, MachineBreakdownJson::day);
}

MachineDetail MachineDetail::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, MachineBreakdownJson::machine);
}

// Starts at the week level, so "week" is required at the root of the document here, exactly as it
// is for an entry in a type's "weeks" list.
WeekMachineBreakdown WeekMachineBreakdown::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, MachineBreakdownJson::week);
}

MachineTypeBreakdown MachineTypeBreakdown::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, MachineBreakdownJson::machineType);
}

ItemMachineBreakdown ItemMachineBreakdown::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, MachineBreakdownJson::item);
}

// The entry point for a complete breakdown: month() calls for the items, and each level in turn
// reads the one beneath it.
MonthlyMachineBreakdown MonthlyMachineBreakdown::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, MachineBreakdownJson::month);
}
