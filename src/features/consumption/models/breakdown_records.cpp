/*
 * Reads a statistics, day or machine record from the text of a whole JSON document: each fromJson
 * hands readObjectDocument the function of BreakdownRecordsJson that fills the record from the
 * document's object.
 */
#include "features/consumption/models/breakdown_records.h"

#include "features/consumption/models/breakdown_records_json.h"

ConsumptionStats ConsumptionStats::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, BreakdownRecordsJson::stats);
}

MachineDayBreakdown MachineDayBreakdown::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, [](json::Reader& r, const json::Object& object) {
        return BreakdownRecordsJson::day(r, object);
    });
}

MachineDetail MachineDetail::fromJson(std::string_view utf8Json) {
    return json::readObjectDocument(utf8Json, BreakdownRecordsJson::machine);
}
