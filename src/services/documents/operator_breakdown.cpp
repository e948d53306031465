/*
 * Each fromJson reads one level of the operator tree from a standalone document, through the same
 * function that reads that level inside a month.
 */
#include "services/documents/operator_breakdown.h"

#include "services/documents/operator_breakdown_json.h"

OperatorMachineDetail OperatorMachineDetail::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::machine);
}

OperatorComparison OperatorComparison::fromJson(json::Text utf8Json) {
    // The empty brackets pick KeepMachines = true; without them the name is a bare template, from
    // which no callable type can be deduced.
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::comparison<>);
}

WeekOperatorBreakdown WeekOperatorBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::week<>);
}

ItemOperatorBreakdown ItemOperatorBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::item<>);
}

MonthlyOperatorBreakdown MonthlyOperatorBreakdown::fromJson(json::Text utf8Json) {
    return json::readObjectDocument(std::move(utf8Json), OperatorBreakdownJson::month);
}
