/*
 * Checks how a month of operator figures is read from JSON into nested records: month, item, week,
 * operator and machine. A full fixture covers the accepted shapes, small inline texts cover single
 * records and defaults, and the shared failure table covers refusals, where a misfit deep inside
 * must still make the outermost read throw JsonReadError. Expectations use exact message text, so
 * a reworded error or path breaks them.
 */
#include <gtest/gtest.h>

#include "core/json/json_read_error.h"
#include "json_fixture.h"
#include "operator_breakdown_failures.h"
#include "services/documents/operator_breakdown.h"

namespace {

TEST(MonthlyOperatorBreakdown, ReadsEveryLevel) {
    const MonthlyOperatorBreakdown month =
        MonthlyOperatorBreakdown::fromJson(readFixture("models/operator_breakdown.json"));
    // ASSERT rather than EXPECT guards the indexing below: a wrong size ends the test instead of
    // reading past the end of the list.
    ASSERT_EQ(month.items().size(), 1u);

    // A status written with a capital letter is kept as received and is no anomaly.
    const ItemOperatorBreakdown& coffee = month.items()[0];
    EXPECT_EQ(coffee.status(), "Critical");
    EXPECT_FALSE(coffee.isCritical());
    EXPECT_FALSE(coffee.hasAnomaly());
    EXPECT_DOUBLE_EQ(coffee.quantity(), 1500.0);

    ASSERT_EQ(coffee.weeks().size(), 1u);
    const WeekOperatorBreakdown& week = coffee.weeks()[0];
    EXPECT_EQ(week.week(), 10);
    EXPECT_EQ(week.unit(), QStringLiteral("g"));
    ASSERT_TRUE(week.stats().has_value());
    EXPECT_DOUBLE_EQ(week.stats()->threshold_elevated(), 0.0);  // absent threshold
    EXPECT_DOUBLE_EQ(week.stats()->threshold_critical(), 1200.0);

    ASSERT_EQ(week.operators().size(), 5u);
    const OperatorComparison& elodie = week.operators()[0];
    EXPECT_EQ(elodie.operator_id(), "op-7");
    EXPECT_EQ(elodie.operator_name(), QString::fromUtf8("Élodie Marchand"));
    EXPECT_EQ(elodie.visit_count(), 3);
    EXPECT_DOUBLE_EQ(elodie.quantity_per_visit(), 300.0);
    EXPECT_TRUE(elodie.isElevated());
    ASSERT_EQ(elodie.machines().size(), 2u);
    const OperatorMachineDetail& machine = elodie.machines()[0];
    EXPECT_EQ(machine.machine_type(), "Espresso Pro");
    EXPECT_EQ(machine.serial_number(), "SN-1");
    EXPECT_EQ(machine.client_name(), QString::fromUtf8("Hôtel du Parc"));
    EXPECT_TRUE(machine.isCritical());
    const OperatorMachineDetail& bare = elodie.machines()[1];
    EXPECT_EQ(bare.machine_type(), QString());
    EXPECT_EQ(bare.serial_number(), QString());
    EXPECT_EQ(bare.client_name(), QString::fromUtf8("Lycée Voltaire"));
    EXPECT_EQ(bare.status(), "normal");

    // Numeric ids become their decimal text; a missing or empty name falls back to the id.
    const OperatorComparison& numeric = week.operators()[1];
    EXPECT_EQ(numeric.operator_id(), "17");
    EXPECT_EQ(numeric.operator_name(), "17");
    EXPECT_EQ(numeric.status(), "normal");
    EXPECT_TRUE(numeric.machines().empty());
    EXPECT_EQ(week.operators()[2].operator_id(), "18");
    EXPECT_EQ(week.operators()[2].operator_name(), "18");
    // The fallback runs one way: an operator with a name but no id keeps an empty id, here with
    // the name "42", and one with neither has both empty.
    EXPECT_EQ(week.operators()[3].operator_id(), QString());
    EXPECT_EQ(week.operators()[3].operator_name(), "42");
    EXPECT_EQ(week.operators()[4].operator_id(), QString());
    EXPECT_EQ(week.operators()[4].operator_name(), QString());
}

TEST(MonthlyOperatorBreakdown, NullOrAbsentItemsGiveAnEmptyMonth) {
    // A missing key and an explicit null must both count as an empty list. The body is streamed
    // into the message because the loop would otherwise not say which one failed.
    for (const char* body :
         {R"({"year": 2025, "month": 3})", R"({"year": 2025, "month": 3, "items": null})"}) {
        EXPECT_TRUE(MonthlyOperatorBreakdown::fromJson(body).items().empty()) << body;
    }
}

TEST(OperatorComparison, OperatorIdentityFromAnyScalar) {
    struct Row {
        const char* json;
        const char* id;
        const char* name;
    };
    // Numbers keep their JSON kind when turned into text: 17 gives "17" but 3.0 gives "3.0", so
    // the two stay different ids. An empty or null name is treated like a missing one and takes
    // the id's text.
    const Row rows[] = {
        {R"({"operator_id": 17})", "17", "17"},
        {R"({"operator_id": 17, "operator_name": ""})", "17", "17"},
        {R"({"operator_id": 17, "operator_name": null})", "17", "17"},
        {R"({"operator_id": "a", "operator_name": "Bob"})", "a", "Bob"},
        {R"({"operator_name": "Bob", "operator_id": "a"})", "a", "Bob"},  // any key order
        {R"({"operator_id": null})", "", ""},
        {R"({"operator_id": -3, "operator_name": 2.5})", "-3", "2.5"},
        {R"({"operator_id": 3.0})", "3.0", "3.0"},
        {R"({"operator_id": true})", "true", "true"},
    };
    for (const Row& row : rows) {
        const OperatorComparison comparison = OperatorComparison::fromJson(row.json);
        EXPECT_EQ(comparison.operator_id(), row.id) << row.json;
        EXPECT_EQ(comparison.operator_name(), row.name) << row.json;
    }
}

// Both keys hold valid values here, so the read succeeds. The rows WeekCheckedVisitCount and
// WeekCheckedStatus show the other half: a wrong type in either key still fails it.
TEST(OperatorBreakdownRecords, WeekChecksButDropsItsVisitCountAndStatus) {
    const WeekOperatorBreakdown week =
        WeekOperatorBreakdown::fromJson(R"({"week": 3, "visit_count": 4, "status": "critical"})");
    EXPECT_EQ(week.week(), 3);
    // Quantity falls back to zero, while unit and stats stay absent, so a caller can tell a
    // missing unit from an empty one.
    EXPECT_DOUBLE_EQ(week.quantity(), 0.0);
    EXPECT_EQ(week.unit(), std::nullopt);
    EXPECT_FALSE(week.stats().has_value());
    EXPECT_TRUE(week.operators().empty());
}

TEST(OperatorBreakdownRecords, OnlyTheOperatorsMachinesReadTheMachineType) {
    const OperatorMachineDetail machine = OperatorMachineDetail::fromJson(
        R"({"machine_type": "Espresso Pro", "serial_number": "SN-1", "visit_count": 2, "status": "critical"})");
    EXPECT_EQ(machine.machine_type(), "Espresso Pro");
    EXPECT_EQ(machine.serial_number(), "SN-1");
    EXPECT_EQ(machine.visit_count(), 2);
    EXPECT_TRUE(machine.isCritical());

    // In the machine-type breakdown the type is the parent's: a machine's own is skipped unread.
    const char* numericType = R"({"machine_type": 1, "serial_number": "SN-1"})";
    EXPECT_EQ(MachineDetail::fromJson(numericType).serial_number(), "SN-1");
    try {
        OperatorMachineDetail::fromJson(numericType);
        FAIL() << "no error for " << numericType;
    } catch (const JsonReadError& error) {
        // Read on its own, the machine is the root of the path, so the message has no items or
        // weeks in front of the key.
        EXPECT_STREQ(error.what(), "machine_type: expected a string, got 1");
    }
}

class OperatorBreakdownFailures : public testing::TestWithParam<OperatorFailure> {};

TEST_P(OperatorBreakdownFailures, FailTheWholeRead) {
    const OperatorFailure& row = GetParam();
    try {
        // The result is dropped because the read is expected to throw. An exception of another
        // type is not caught here, and gtest reports it as a failure.
        MonthlyOperatorBreakdown::fromJson(row.body);
        FAIL() << "no error for " << row.body;
    } catch (const JsonReadError& error) {
        EXPECT_STREQ(error.what(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, OperatorBreakdownFailures, testing::ValuesIn(operatorBreakdownFailures()),
                         [](const testing::TestParamInfo<OperatorFailure>& info) {
                             // Replaces gtest's numbered suffix with the row's name, so a failure
                             // is listed as, for example,
                             // Rows/OperatorBreakdownFailures.FailTheWholeRead/RealWeek.
                             return std::string(info.param.name);
                         });

}  // namespace
