/*
 * Each fromJson passes its text to readObjectDocument with the matching BreakdownRecordsJson
 * function, which fills one record from the top-level object.
 */
#include "services/documents/breakdown_records.h"

#include "services/documents/breakdown_records_json.h"

ConsumptionStats ConsumptionStats::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), BreakdownRecordsJson::stats);
}

MachineDayBreakdown MachineDayBreakdown::fromJson(json::Text utf8Json) {
    // day takes a third, defaulted parameter, and a function pointer loses defaults; the lambda
    // gives a two-argument call.
    return json::readObjectDocument(std::move(utf8Json), [](json::Reader& r, const json::Object& object) {
        return BreakdownRecordsJson::day(r, object);
    });
}

MachineDetail MachineDetail::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), BreakdownRecordsJson::machine);
}
