/*
 * Holds a table of month documents that must be refused, each paired with the exact error text,
 * and shares it between the whole-read and streamed-read tests, so a changed row changes what both
 * expect. WEEK_DOC wraps one or more week objects in an otherwise valid month with a single item,
 * which is why the messages for such rows begin at items[0].weeks. The macro is undefined at the
 * end so that it does not reach files that include this header.
 */
#pragma once

#include <vector>

// Month-by-operator texts that no reading may accept, with the failure each must give.
struct OperatorFailure {
    // Doubles as the gtest parameter name, so it must be unique within the table and made of
    // letters, digits or underscores.
    const char* name;
    const char* body;
    // Compared whole with the exception text: the path from the document's root with indices from
    // zero, a colon, then the reason. In RealWeek the third week is the wrong one, so its path is
    // items[0].weeks[2].week.
    const char* message;
};

// A month with one item and one week around `week`.
#define WEEK_DOC(week) R"({"year": 2025, "month": 3, "items": [{"item_name": "a", "weeks": [)" week R"(]}]})"

// Being inline with a local static, it builds the table once, on the first call, and hands each
// including file the same vector, which lives until the program ends.
inline const std::vector<OperatorFailure>& operatorBreakdownFailures() {
    static const std::vector<OperatorFailure> rows{

        OperatorFailure{"EmptyObject", "{}", "year: required key missing"},
        OperatorFailure{"MissingYear", R"({"month": 3})", "year: required key missing"},
        OperatorFailure{"TopLevelString", R"("x")", "(top level): expected an object, got \"x\""},
        OperatorFailure{"RealWeek", WEEK_DOC(R"({"week": 1}, {"week": 2}, {"week": 2.0})"),
                        "items[0].weeks[2].week: expected an integer, got 2.0"},
        OperatorFailure{"WeekCheckedVisitCount", WEEK_DOC(R"({"week": 1, "visit_count": 3.0})"),
                        "items[0].weeks[0].visit_count: expected an integer, got 3.0"},
        OperatorFailure{"WeekCheckedStatus", WEEK_DOC(R"({"week": 1, "status": 2})"),
                        "items[0].weeks[0].status: expected a string, got 2"},
        OperatorFailure{
            "OperatorIdArray", WEEK_DOC(R"({"week": 1, "operators": [{"operator_id": [1]}]})"),
            "items[0].weeks[0].operators[0].operator_id: expected a string or a number, got an array"},
        OperatorFailure{"OperatorRealVisitCount",
                        WEEK_DOC(R"({"week": 1, "operators": [{"visit_count": 3.0}]})"),
                        "items[0].weeks[0].operators[0].visit_count: expected an integer, got 3.0"},
        OperatorFailure{"OperatorStringPerVisit",
                        WEEK_DOC(R"({"week": 1, "operators": [{"quantity_per_visit": "1"}]})"),
                        "items[0].weeks[0].operators[0].quantity_per_visit: expected a number, got \"1\""},
        OperatorFailure{"MachineNumericType",
                        WEEK_DOC(R"({"week": 1, "operators": [{"machines": [{"machine_type": 1}]}]})"),
                        "items[0].weeks[0].operators[0].machines[0].machine_type: expected a string, got 1"},
        OperatorFailure{"DayWithoutDate",
                        WEEK_DOC(R"({"week": 1, "operators": [{"machines": [{"days": [{"totals": []}]}]}]})"),
                        "items[0].weeks[0].operators[0].machines[0].days[0].date: required key missing"},
        OperatorFailure{"StatsCheckedMean", WEEK_DOC(R"({"week": 1, "stats": {"mean_per_visit": true}})"),
                        "items[0].weeks[0].stats.mean_per_visit: expected a number, got true"},
        OperatorFailure{"BadEscape", R"({"year": 2025, "month": 3, "items": [{"item_name": "\x"}]})",
                        "(top level): malformed JSON (Problem while parsing a string)"},
        OperatorFailure{"LoneSurrogate", R"({"year": 2025, "month": 3, "note": "\ud800"})",
                        "(top level): malformed JSON (Problem while parsing a string)"}};
    return rows;
}

#undef WEEK_DOC
