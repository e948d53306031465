#pragma once

// Reading of the records that both breakdowns share, straight into them. Internal to the model
// readers: it brings in simdjson. Inline, so that each breakdown's reader folds it into its loops.

#include <QString>
#include <optional>
#include <string_view>

#include "core/json/json_reader.h"
#include "services/documents/breakdown_records.h"

struct BreakdownRecordsJson {
    // The thresholds are kept; the other statistics are type-checked and dropped.
    static ConsumptionStats stats(json::Reader& r, const json::Object& object) {
        ConsumptionStats stats;
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            if (json::keyIs(key, "threshold_elevated")) {
                stats.threshold_elevated_ = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "threshold_critical")) {
                stats.threshold_critical_ = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "mean_per_visit") || json::keyIs(key, "median_per_visit") ||
                       json::keyIs(key, "std_dev")) {
                r.numberOr(field, key, 0.0);  // checked only
            } else {
                r.skip(field, key);
            }
        });
        return stats;
    }

    // A week's "stats": none when null.
    static std::optional<ConsumptionStats> weekStats(json::Reader& r, const json::Value& field,
                                                     std::string_view key) {
        if (json::Reader::isNull(field)) {
            return std::nullopt;
        }
        return r.nestedObject(field, key, stats);
    }

    // One day object. The figures come from the first element of "totals" when that is a non-empty
    // array, else from the day object itself; only the source used is read and type-checked.
    // With keepTexts false the texts are checked and not copied, for the documents that drop their days.
    static MachineDayBreakdown day(json::Reader& r, const json::Object& object, bool keepTexts = true) {
        MachineDayBreakdown day;
        bool hasDate = false;
        // The last "totals" counts, as for any repeated key.
        std::optional<json::Value> totals;
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            if (json::keyIs(key, "date")) {
                const std::string_view date = r.stringView(field, key);
                day.date_ = keepTexts ? json::Reader::toQString(date) : QString();
                hasDate = true;
            } else if (json::keyIs(key, "totals")) {
                totals = field;
            }
        });
        if (!hasDate) {
            r.failMissing("date");
        }

        bool fromTotals = false;
        if (totals) {
            std::size_t index = 0;
            // Null counts as no totals; any other non-array fails. Only the first element is read.
            r.forEachElement(*totals, "totals", [&](const json::Value& element) {
                if (index++ == 0) {
                    dayFigures(r, r.object(element, {}), keepTexts, day);
                    fromTotals = true;
                }
            });
        }
        if (!fromTotals) {
            dayFigures(r, object, keepTexts, day);
        }
        return day;
    }

    static MachineDetail machine(json::Reader& r, const json::Object& object) {
        MachineDetail machine;
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            machineField(r, key, field, machine);
        });
        return machine;
    }

    // One member of a machine object. A key that is not among the figures is skipped unread, so a
    // record that adds keys (the operator breakdown's machine type) tests for them first.
    // The machine's days are checked and dropped: nothing shows machine-days. With keepTexts false the
    // texts are checked and not copied, for a machine that is dropped once checked.
    static void machineField(json::Reader& r, std::string_view key, const json::Value& field,
                             MachineDetail& machine, bool keepTexts = true) {
        if (!keepTexts &&
            (json::keyIs(key, "serial_number") || json::keyIs(key, "client_name") ||
             json::keyIs(key, "location_name") || json::keyIs(key, "unit") || json::keyIs(key, "status"))) {
            r.optionalStringView(field, key);
        } else if (json::keyIs(key, "serial_number")) {
            machine.serial_number_ = r.stringOr(field, key, QString());
        } else if (json::keyIs(key, "client_name")) {
            machine.client_name_ = r.sharedStringOr(field, key, QString());
        } else if (json::keyIs(key, "location_name")) {
            machine.location_name_ = r.sharedStringOr(field, key, QString());
        } else if (json::keyIs(key, "quantity")) {
            machine.quantity_ = r.numberOr(field, key, 0.0);
        } else if (json::keyIs(key, "unit")) {
            machine.unit_ = r.unit(field, key);
        } else if (json::keyIs(key, "visit_count")) {
            machine.visit_count_ = r.integerOr(field, key, 0);
        } else if (json::keyIs(key, "status")) {
            machine.status_ = r.status(field, key);
        } else if (json::keyIs(key, "days")) {
            r.forEachElement(field, key,
                             [&](const json::Value& element) { day(r, r.object(element, {}), false); });
        } else {
            r.skip(field, key);
        }
    }

private:
    static void dayFigures(json::Reader& r, const json::Object& object, bool keepTexts,
                           MachineDayBreakdown& day) {
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            if (json::keyIs(key, "quantity")) {
                day.quantity_ = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "unit")) {
                const auto unit = r.optionalStringView(field, key);
                day.unit_ =
                    unit && keepTexts ? std::optional<QString>(json::Reader::toQString(*unit)) : std::nullopt;
            } else if (json::keyIs(key, "visit_count")) {
                day.visit_count_ = r.integerOr(field, key, 0);
            }
        });
    }
};
