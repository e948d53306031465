#include <gtest/gtest.h>

#include "core/json/json_read_error.h"
#include "json_fixture.h"
#include "operator_breakdown_failures.h"
#include "services/documents/operator_breakdown.h"
#include "services/documents/operator_month_stream.h"

#include <string>
#include <vector>

namespace {

std::string text(const QString& value) {
    return value.toStdString();
}

// Enough of an ingredient's records to tell two readings apart.
std::string describe(const ItemOperatorBreakdown& item) {
    std::string out = text(item.item_name()) + " " + std::to_string(item.quantity()) + " " +
                      text(item.unit().value_or("-")) + " " + std::to_string(item.visit_count()) + " " +
                      text(item.status()) + "\n";
    for (const WeekOperatorBreakdown& week : item.weeks()) {
        out += "  week " + std::to_string(week.week()) + " " + std::to_string(week.quantity()) + " " +
               text(week.unit().value_or("-")) + (week.stats() ? " stats" : "") + "\n";
        for (const OperatorComparison& op : week.operators()) {
            out += "    " + text(op.operator_id()) + " " + text(op.operator_name()) + " " +
                   std::to_string(op.quantity()) + " " + text(op.unit().value_or("-")) + " " +
                   std::to_string(op.visit_count()) + " " + std::to_string(op.quantity_per_visit()) + " " +
                   text(op.status()) + "\n";
            for (const OperatorMachineDetail& machine : op.machines()) {
                out += "      " + text(machine.serial_number()) + " " + text(machine.machine_type()) + " " +
                       text(machine.client_name()) + " " + std::to_string(machine.quantity()) + " " +
                       std::to_string(machine.visit_count()) + "\n";
            }
        }
    }
    return out;
}

std::string failure(const JsonReadError& error) {
    return std::string("failed: ") + error.what();
}

std::string wholeRead(const std::string& json) {
    try {
        std::string out;
        const MonthlyOperatorBreakdown month = MonthlyOperatorBreakdown::fromJson(json);
        for (const ItemOperatorBreakdown& item : month.items()) {
            out += describe(item);
        }
        return out;
    } catch (const JsonReadError& error) {
        return failure(error);
    }
}

// The text given in pieces that end at `cuts`.
std::string streamedRead(const std::string& json, const std::vector<std::size_t>& cuts) {
    std::string out;
    OperatorMonthStream stream(
        {[&] { out.clear(); }, [&](const ItemOperatorBreakdown& item) { out += describe(item); }});
    try {
        std::size_t from = 0;
        for (const std::size_t cut : cuts) {
            stream.append(std::string_view(json).substr(from, cut - from));
            from = cut;
        }
        stream.append(std::string_view(json).substr(from));
        stream.finish();
        return out;
    } catch (const JsonReadError& error) {
        return failure(error);
    }
}

// Where two malformed texts differ, which malformation each read names first may differ.
void expectSameOutcome(const std::string& whole, const std::string& streamed, const std::string& json,
                       const std::string& pieces) {
    const std::string malformed = "failed: (top level): malformed JSON (";
    if (whole.rfind(malformed, 0) == 0) {
        EXPECT_EQ(streamed.rfind(malformed, 0), 0u) << json << "\nin " << pieces << "\ngave " << streamed;
    } else {
        EXPECT_EQ(streamed, whole) << json << "\nin " << pieces;
    }
}

// Whole, in two pieces cut at every byte, and byte by byte.
void expectReadAsWhole(const std::string& json) {
    const std::string whole = wholeRead(json);
    expectSameOutcome(whole, streamedRead(json, {}), json, "one piece");
    for (std::size_t cut = 1; cut < json.size(); ++cut) {
        expectSameOutcome(whole, streamedRead(json, {cut}), json, "two pieces cut at " + std::to_string(cut));
    }
    std::vector<std::size_t> everyByte;
    for (std::size_t cut = 1; cut < json.size(); ++cut) {
        everyByte.push_back(cut);
    }
    expectSameOutcome(whole, streamedRead(json, everyByte), json, "single bytes");
}

TEST(OperatorMonthStream, HandsOverTheSameIngredientsAsTheWholeRead) {
    const std::string fixture = readFixture("models/operator_breakdown.json");
    ASSERT_FALSE(wholeRead(fixture).empty());
    expectReadAsWhole(fixture);
    // Two ingredients, texts that look like structure, and accents cut inside their bytes.
    expectReadAsWhole(
        R"({"year": 2025, "month": 3, "items": [{"item_name": "Crème brûlée ☕", "unit": "kg", "weeks": [)"
        R"({"week": 1, "operators": [{"operator_id": 7, "operator_name": "a}\"]{[\\", "quantity": 2}]}]},)"
        R"( {"item_name": "b", "weeks": null}], "note": {"items": [{"item_name": 1}]}})");
}

TEST(OperatorMonthStream, FailsAsTheWholeReadWhereverTheTextIsCut) {
    for (const OperatorFailure& row : operatorBreakdownFailures()) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(wholeRead(row.body), std::string("failed: ") + row.message);
        expectReadAsWhole(row.body);
    }
}

TEST(OperatorMonthStream, KeepsTheWholeReadsOrderOfFailuresAndItsLastList) {
    const char* const texts[] = {
        // The first ingredient does not fit, a later one is malformed: malformed wins.
        R"({"year": 1, "month": 2, "items": [{"item_name": 1}, {"item_name": "b" "x"}]})",
        // A key before the list fails before the list's ingredients, one after it fails after them.
        R"({"year": "x", "month": 2, "items": [{"item_name": 1}]})",
        R"({"year": 1, "items": [{"item_name": 1}], "month": "m"})",
        // Elements that are not objects fail in their place among the ingredients.
        R"({"year": 1, "month": 2, "items": [3, {"item_name": 1}]})",
        R"({"year": 1, "month": 2, "items": [{"item_name": 1}, 3]})",
        R"({"year": 1, "month": 2, "items": {"item_name": "a"}})",
        // A repeated list: the last one counts, but the first one's misfit still fails the read.
        R"({"year": 1, "month": 2, "items": [{"item_name": "a"}], "items": [{"item_name": "b"}]})",
        R"({"year": 1, "month": 2, "items": [{"item_name": "a"}], "items": null})",
        R"({"year": 1, "month": 2, "items": [{"item_name": 1}], "items": [{"item_name": "b"}]})",
        // The key written with an escape is the same key; the word elsewhere is not.
        R"({"year": 1, "month": 2, "\u0069tems": [{"item_name": "a"}]})",
        R"({"year": 1, "month": 2, "x": "items", "items": [], "y": ["items", [{"item_name": 1}]]})",
        // Malformed in ways that only the whole document shows.
        R"({"year": 1, "month": 2, "items": [{"item_name": "a", "weeks": [}]}]})",
        R"({"year": 1, "month": 2, "items": []} {"items": [{}]})",
        R"({"year": 1, "month": 2, "items": [{"item_name": "a"})",
        R"({"year": 1, "month": 2, "items": [{"item_name": "a"},]})",
        R"([{"items": [{"item_name": 1}]}])",
        "",
    };
    for (const char* json : texts) {
        expectReadAsWhole(json);
    }
}

// Nesting that each ingredient alone stays within but the whole document may not.
TEST(OperatorMonthStream, NestingCountsFromTheDocumentsTop) {
    for (std::size_t depth = 1018; depth <= 1026; ++depth) {
        const std::string json = R"({"year": 1, "month": 2, "items": [{"item_name": "a", "x": )" +
                                 std::string(depth, '[') + std::string(depth, ']') + "}]}";
        const std::string whole = wholeRead(json);
        EXPECT_EQ(streamedRead(json, {}).rfind("failed: (top level): malformed JSON (", 0) == 0,
                  whole.rfind("failed: (top level): malformed JSON (", 0) == 0)
            << depth << ": " << whole;
    }
}

}  // namespace
