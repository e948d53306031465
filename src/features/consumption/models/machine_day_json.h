#pragma once

// Reading of the machine-days that both breakdowns nest in their machines. Internal to the model
// readers: it brings in simdjson.

#include <QString>
#include <cstdint>
#include <optional>

#include "core/json/json_reader.h"

struct MachineDayJson {
    QString date;
    double quantity = 0.0;
    std::optional<QString> unit;
    std::int64_t visit_count = 0;

    // Reads one day object. The figures come from the first element of "totals" when that is a
    // non-empty array, else from the day object itself; only the source used is read and type-checked.
    // With keepTexts false the texts are checked and not copied, for the documents that drop their days.
    static MachineDayJson read(json::Reader& r, const json::Object& object, bool keepTexts) {
        MachineDayJson day;
        bool hasDate = false;
        // The last "totals" counts, as for any repeated key.
        std::optional<json::Value> totals;
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            if (json::keyIs(key, "date")) {
                const std::string_view date = r.stringView(field, key);
                day.date = keepTexts ? json::Reader::toQString(date) : QString();
                hasDate = true;
            } else if (json::keyIs(key, "totals")) {
                totals = field;
            }
        });
        if (!hasDate) {
            r.failMissing("date");
        }

        std::optional<json::Object> source;
        if (totals) {
            std::size_t index = 0;
            // Null counts as no totals; any other non-array fails. Only the first element is read.
            r.forEachElement(*totals, "totals", [&](const json::Value& element) {
                if (index++ == 0) {
                    source = r.object(element, {});
                    figures(r, *source, keepTexts, day);
                }
            });
        }
        if (!source) {
            figures(r, object, keepTexts, day);
        }
        return day;
    }

private:
    static void figures(json::Reader& r, const json::Object& object, bool keepTexts, MachineDayJson& day) {
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            if (json::keyIs(key, "quantity")) {
                day.quantity = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "unit")) {
                const auto unit = r.optionalStringView(field, key);
                day.unit =
                    unit && keepTexts ? std::optional<QString>(json::Reader::toQString(*unit)) : std::nullopt;
            } else if (json::keyIs(key, "visit_count")) {
                day.visit_count = r.integerOr(field, key, 0);
            }
        });
    }
};
