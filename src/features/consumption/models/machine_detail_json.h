#pragma once

// Reading of one machine's figures for a week, which both breakdowns carry in the same shape (the
// operator breakdown adds the machine's type). Internal to the model readers: it brings in simdjson.

#include "core/json/json_reader.h"
#include "core/utils/status_level.h"
#include "features/consumption/models/machine_day_json.h"

#include <QString>
#include <cstdint>
#include <optional>

struct MachineDetailJson {
    QString machine_type;
    QString serial_number;
    QString client_name;
    QString location_name;
    double quantity = 0.0;
    std::optional<QString> unit;
    std::int64_t visit_count = 0;
    QString status = statusNormal();

    // With withMachineType false, "machine_type" is a key like any unknown one: skipped unread.
    // The machine's days are checked and dropped: nothing shows machine-days.
    static MachineDetailJson read(json::Reader& r, const json::Object& object, bool withMachineType) {
        MachineDetailJson machine;
        json::Reader::forEachField(object, [&](std::string_view key, const json::Value& field) {
            if (withMachineType && json::keyIs(key, "machine_type")) {
                machine.machine_type = r.sharedStringOr(field, key, QString());
            } else if (json::keyIs(key, "serial_number")) {
                machine.serial_number = r.stringOr(field, key, QString());
            } else if (json::keyIs(key, "client_name")) {
                machine.client_name = r.sharedStringOr(field, key, QString());
            } else if (json::keyIs(key, "location_name")) {
                machine.location_name = r.sharedStringOr(field, key, QString());
            } else if (json::keyIs(key, "quantity")) {
                machine.quantity = r.numberOr(field, key, 0.0);
            } else if (json::keyIs(key, "unit")) {
                machine.unit = r.unit(field, key);
            } else if (json::keyIs(key, "visit_count")) {
                machine.visit_count = r.integerOr(field, key, 0);
            } else if (json::keyIs(key, "status")) {
                machine.status = r.status(field, key);
            } else if (json::keyIs(key, "days")) {
                r.forEachElement(field, key, [&](const json::Value& element) {
                    const json::Object day = r.object(element, {});
                    MachineDayJson::read(r, day, false);
                });
            } else {
                r.skip(field, key);
            }
        });
        return machine;
    }
};
