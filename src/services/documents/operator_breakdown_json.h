/*
 * Reads the month by operator from the top down: month() through monthFields(), then item(),
 * week(), comparison() and machine(), each filling its own record and passing nested arrays to the
 * next. The KeepMachines flag is handed down from item() to comparison(), where it decides whether
 * machines are built or merely checked; the other figures come out the same either way. Whatever
 * depends on the whole object, such as required keys or the operator's name, is settled after its
 * fields have been walked.
 */
#pragma once

// Reading of the month by operator, straight into its records. Internal to the model readers: it brings
// in simdjson.

#include "core/json/json_reader.h"
#include "services/documents/breakdown_records_json.h"
#include "services/documents/operator_breakdown.h"

struct OperatorBreakdownJson {
    using Object = json::Object;
    using Reader = json::Reader;
    using Value = json::Value;

    static OperatorMachineDetail machine(Reader& r, const Object& object) {
        OperatorMachineDetail machine;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (json::keyIs(key, "machine_type")) {
                machine.machine_type_ = r.sharedStringOr(field, key, QString());
            } else {
                // Friendship is not inherited: the base's private fields are open to
                // BreakdownRecordsJson and not to this struct, so they are filled there through a
                // MachineDetail reference to this record.
                BreakdownRecordsJson::machineField(r, key, field, machine);
            }
        });
        return machine;
    }

    // An operator's machine checked as machine() reads it, with nothing built.
    static void checkMachine(Reader& r, const Object& object) {
        // Discarded on return; it exists because machineField needs a target for the numbers.
        OperatorMachineDetail figures;  // only numbers land here
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (json::keyIs(key, "machine_type")) {
                r.optionalStringView(field, key);
            } else {
                // Passing false leaves the texts unassigned but keeps their type checks. The keys
                // handled here must stay in step with machine(), or the two modes would accept
                // different documents.
                BreakdownRecordsJson::machineField(r, key, field, figures, false);
            }
        });
    }

    // Without KeepMachines, an operator's machines are checked as they would be read and dropped: for
    // readers that want only the operators' figures.
    template <bool KeepMachines = true>
    static OperatorComparison comparison(Reader& r, const Object& object) {
        OperatorComparison comparison;
        // Held apart until the end because operator_id may follow operator_name.
        std::optional<QString> name;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (json::keyIs(key, "operator_id")) {
                // scalarText lets an id be a number as well as a string; where it yields nothing,
                // the id is empty.
                comparison.operator_id_ = r.scalarText(field, key).value_or(QString());
            } else if (json::keyIs(key, "operator_name")) {
                name = r.scalarText(field, key);
            } else if (json::keyIs(key, "quantity")) {
                comparison.quantity_ = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "unit")) {
                comparison.unit_ = r.unit(field, key);
            } else if (json::keyIs(key, "visit_count")) {
                comparison.visit_count_ = r.integerOr(field, key, 0);
            } else if (json::keyIs(key, "quantity_per_visit")) {
                comparison.quantity_per_visit_ = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "status")) {
                comparison.status_ = r.status(field, key);
            } else if (json::keyIs(key, "machines")) {
                // Chosen at compile time, so the loop carries no test for it. With false,
                // machines_ stays empty even for an operator that has machines, so an empty list
                // then does not mean that none were sent.
                if constexpr (KeepMachines) {
                    comparison.machines_ = r.objectList<OperatorMachineDetail>(field, key, machine);
                } else {
                    r.forEachElement(field, key,
                                     [&](const Value& element) { checkMachine(r, r.object(element, {})); });
                }
            } else {
                r.skip(field, key);
            }
        });
        // An operator without a name is shown and exported under its id.
        comparison.operator_name_ = name && !name->isEmpty() ? std::move(*name) : comparison.operator_id_;
        // For {"operator_name": "", "operator_id": 7} both id and name are "7"; with neither key
        // both are empty and the record is still accepted.
        return comparison;
    }

    template <bool KeepMachines = true>
    static WeekOperatorBreakdown week(Reader& r, const Object& object) {
        WeekOperatorBreakdown week;
        // 0 is also the default of week_, so presence needs its own flag.
        bool hasWeek = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (json::keyIs(key, "week")) {
                week.week_ = r.integer(field, key);
                hasWeek = true;
            } else if (json::keyIs(key, "quantity")) {
                week.quantity_ = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "unit")) {
                week.unit_ = r.unit(field, key);
            } else if (json::keyIs(key, "visit_count")) {
                // The week record has no place for a visit count or a status; reading them still
                // rejects a document where their type is wrong.
                r.integerOr(field, key, 0);  // checked only
            } else if (json::keyIs(key, "status")) {
                r.optionalStringView(field, key);  // checked only
            } else if (json::keyIs(key, "operators")) {
                // The flag has to be passed on explicitly; a plain comparison<> would build the
                // machines even for week<false>.
                week.operators_ = r.objectList<OperatorComparison>(field, key, comparison<KeepMachines>);
            } else if (json::keyIs(key, "stats")) {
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

    // item<false> gives the same weeks and operators, but with empty machine lists.
    template <bool KeepMachines = true>
    static ItemOperatorBreakdown item(Reader& r, const Object& object) {
        ItemOperatorBreakdown item;
        bool hasName = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (json::keyIs(key, "item_name")) {
                item.item_name_ = r.string(field, key);
                hasName = true;
            } else if (json::keyIs(key, "quantity")) {
                item.quantity_ = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "unit")) {
                item.unit_ = r.unit(field, key);
            } else if (json::keyIs(key, "visit_count")) {
                item.visit_count_ = r.integerOr(field, key, 0);
            } else if (json::keyIs(key, "status")) {
                item.status_ = r.status(field, key);
            } else if (json::keyIs(key, "weeks")) {
                item.weeks_ = r.objectList<WeekOperatorBreakdown>(field, key, week<KeepMachines>);
            } else {
                r.skip(field, key);
            }
        });
        if (!hasName) {
            r.failMissing("item_name");
        }
        return item;
    }

    // The month's own keys, in document order, with the value of "items" (each time it appears) read by
    // readItems(value, key).
    template <typename ReadItems>
    static void monthFields(Reader& r, const Object& object, ReadItems&& readItems) {
        bool hasYear = false;
        bool hasMonth = false;
        r.forEachField(object, [&](std::string_view key, const Value& field) {
            if (json::keyIs(key, "year")) {
                r.integer(field, key);  // checked only: the view uses the period it asked for
                hasYear = true;
            } else if (json::keyIs(key, "month")) {
                r.integer(field, key);
                hasMonth = true;
            } else if (json::keyIs(key, "items")) {
                // Called during the walk, before year and month are known to be present. readItems
                // may already have handled the items when the checks below fail, so its results
                // must not be treated as final until monthFields returns.
                readItems(field, key);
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
    }

    static MonthlyOperatorBreakdown month(Reader& r, const Object& object) {
        MonthlyOperatorBreakdown month;
        monthFields(r, object, [&](const Value& field, std::string_view key) {
            // Replaces the list on each call, so a repeated "items" leaves only the last one.
            // item<> keeps the machines.
            month.items_ = r.objectList<ItemOperatorBreakdown>(field, key, item<>);
        });
        return month;
    }
};
