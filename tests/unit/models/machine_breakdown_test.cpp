/*
 * Checks how a month's breakdown is read through its levels: items, machine types, weeks, machines
 * and their days. A fixture document covers a full month and the defaults of sparse records, and
 * smaller texts go straight to the readers of single records for the status, the thresholds and a
 * day's figures. The failure table places one fault per row in a month and compares the error's
 * whole text, so the path through the levels is checked along with the reason.
 */
#include <gtest/gtest.h>

#include "core/json/json_read_error.h"
#include "json_fixture.h"
#include "services/documents/machine_breakdown.h"

namespace {

TEST(MonthlyMachineBreakdown, ReadsEveryLevel) {
    const MonthlyMachineBreakdown month =
        MonthlyMachineBreakdown::fromJson(readFixture("models/machine_breakdown.json"));
    // The sizes are asserted before each level is indexed, so a short list ends the test instead
    // of being read past its end.
    ASSERT_EQ(month.items().size(), 2u);

    const ItemMachineBreakdown& coffee = month.items()[0];
    EXPECT_EQ(coffee.item_name(), QString::fromUtf8("Café en grains"));
    EXPECT_DOUBLE_EQ(coffee.quantity(), 1234.5);
    EXPECT_EQ(coffee.unit(), QStringLiteral("g"));
    EXPECT_EQ(coffee.visit_count(), 6);
    EXPECT_EQ(coffee.status(), "elevated");
    EXPECT_TRUE(coffee.isElevated());
    EXPECT_FALSE(coffee.isCritical());
    // hasAnomaly is true for either level, while isElevated and isCritical exclude each other: a
    // critical record is not also elevated.
    EXPECT_TRUE(coffee.hasAnomaly());

    // The machine type's own "status" key is read without error and ignored.
    ASSERT_EQ(coffee.machine_types().size(), 1u);
    const MachineTypeBreakdown& type = coffee.machine_types()[0];
    EXPECT_EQ(type.machine_type(), "Espresso Pro");
    ASSERT_EQ(type.weeks().size(), 2u);

    const WeekMachineBreakdown& week10 = type.weeks()[0];
    EXPECT_EQ(week10.week(), 10);
    EXPECT_DOUBLE_EQ(week10.quantity(), 800.0);
    // The status comes from the JSON and is not worked out from the figures: the quantity of 800
    // is below the critical threshold of 1200, yet the week is critical.
    EXPECT_TRUE(week10.isCritical());
    // Must hold before the stats are dereferenced, because an empty optional has no value to read.
    ASSERT_TRUE(week10.stats().has_value());
    EXPECT_DOUBLE_EQ(week10.stats()->threshold_elevated(), 800.0);
    EXPECT_DOUBLE_EQ(week10.stats()->threshold_critical(), 1200.0);

    ASSERT_EQ(week10.machines().size(), 2u);
    const MachineDetail& first = week10.machines()[0];
    EXPECT_EQ(first.serial_number(), "SN-1");
    EXPECT_EQ(first.client_name(), QString::fromUtf8("Hôtel du Parc"));
    EXPECT_EQ(first.location_name(), "Hall");
    EXPECT_EQ(first.visit_count(), 2);
    EXPECT_TRUE(first.isCritical());
    // A machine without texts gets three empty texts and the defaults.
    const MachineDetail& bare = week10.machines()[1];
    EXPECT_EQ(bare.serial_number(), QString());
    EXPECT_EQ(bare.client_name(), QString());
    EXPECT_EQ(bare.location_name(), QString());
    EXPECT_DOUBLE_EQ(bare.quantity(), 300.0);
    // An absent unit stays absent instead of becoming an empty text, unlike the three texts above.
    EXPECT_EQ(bare.unit(), std::nullopt);
    EXPECT_EQ(bare.status(), "normal");
    EXPECT_FALSE(bare.hasAnomaly());

    // "stats": null, and a week without anything else.
    const WeekMachineBreakdown& week11 = type.weeks()[1];
    EXPECT_FALSE(week11.stats().has_value());
    EXPECT_EQ(week11.status(), "normal");
    EXPECT_TRUE(week11.machines().empty());

    const ItemMachineBreakdown& sugar = month.items()[1];
    // An item without a status counts as normal, and one without a quantity as zero.
    EXPECT_EQ(sugar.status(), "normal");
    EXPECT_DOUBLE_EQ(sugar.quantity(), 0.0);
    EXPECT_TRUE(sugar.machine_types().empty());
}

TEST(MonthlyMachineBreakdown, NullOrAbsentItemsGiveAnEmptyMonth) {
    // Only the items may be left out or null; the year and the month stay required, as the first
    // two failure rows show.
    for (const char* body :
         {R"({"year": 2025, "month": 3})", R"({"year": 2025, "month": 3, "items": null})"}) {
        EXPECT_TRUE(MonthlyMachineBreakdown::fromJson(body).items().empty()) << body;
    }
}

TEST(MachineBreakdownRecords, StatusIsComparedExactly) {
    struct Row {
        const char* json;
        const char* status;
        bool elevated;
        bool critical;
    };
    // An absent or null status becomes "normal". Any other text is kept exactly as it came, but
    // just the two lowercase words set a flag, so "Elevated" is returned by status() and still
    // counts as no anomaly.
    const Row rows[] = {
        {R"({"item_name": "a"})", "normal", false, false},
        {R"({"item_name": "a", "status": null})", "normal", false, false},
        {R"({"item_name": "a", "status": "Elevated"})", "Elevated", false, false},
        {R"({"item_name": "a", "status": "CRITICAL"})", "CRITICAL", false, false},
        {R"({"item_name": "a", "status": "unknown"})", "unknown", false, false},
        {R"({"item_name": "a", "status": "elevated"})", "elevated", true, false},
        {R"({"item_name": "a", "status": "critical"})", "critical", false, true},
    };
    for (const Row& row : rows) {
        const ItemMachineBreakdown item = ItemMachineBreakdown::fromJson(row.json);
        EXPECT_EQ(item.status(), row.status) << row.json;
        EXPECT_EQ(item.isElevated(), row.elevated) << row.json;
        EXPECT_EQ(item.isCritical(), row.critical) << row.json;
        EXPECT_EQ(item.hasAnomaly(), row.elevated || row.critical) << row.json;
    }
}

TEST(MachineBreakdownRecords, StatsAndDays) {
    // Thresholds that are absent read as zero, so a zero here does not show whether the document
    // gave one.
    const ConsumptionStats noThresholds = ConsumptionStats::fromJson(R"({"mean_per_visit": 3})");
    EXPECT_DOUBLE_EQ(noThresholds.threshold_elevated(), 0.0);
    EXPECT_DOUBLE_EQ(noThresholds.threshold_critical(), 0.0);

    // A day's figures come from the first element of "totals" when there is one...
    const MachineDayBreakdown fromTotals = MachineDayBreakdown::fromJson(
        R"({"date": "2025-03-02", "quantity": 1, "totals": [{"quantity": 5, "unit": "g", "visit_count": 2}, 7]})");
    EXPECT_EQ(fromTotals.date(), "2025-03-02");
    // The day's own quantity of 1 gives way to the 5 in the totals. The second element, 7, is not
    // an object and still raises no error, since only the first one is read.
    EXPECT_DOUBLE_EQ(fromTotals.quantity(), 5.0);
    EXPECT_EQ(fromTotals.unit(), QStringLiteral("g"));
    EXPECT_EQ(fromTotals.visit_count(), 2);
    // ...else from the day itself.
    for (const char* json :
         {R"({"date": "d", "quantity": 4, "unit": "kg", "visit_count": 1})",
          R"({"date": "d", "quantity": 4, "unit": "kg", "visit_count": 1, "totals": []})",
          R"({"date": "d", "quantity": 4, "unit": "kg", "visit_count": 1, "totals": null})"}) {
        // Absent, empty and null totals all lead back to the day's own figures.
        const MachineDayBreakdown own = MachineDayBreakdown::fromJson(json);
        EXPECT_DOUBLE_EQ(own.quantity(), 4.0) << json;
        EXPECT_EQ(own.unit(), QStringLiteral("kg")) << json;
        EXPECT_EQ(own.visit_count(), 1) << json;
    }
    // Only the source of the figures is read: the day's own figures are not looked at when the
    // totals provide them.
    const MachineDayBreakdown ownIgnored =
        MachineDayBreakdown::fromJson(R"({"date": "d", "quantity": "many", "totals": [{"quantity": 2}]})");
    // "many" would be a type error if it were read as a quantity, so getting 2 at all proves that
    // it was skipped.
    EXPECT_DOUBLE_EQ(ownIgnored.quantity(), 2.0);
}

struct MachineFailure {
    const char* name;
    const char* body;
    const char* message;
};

class MachineBreakdownFailures : public testing::TestWithParam<MachineFailure> {};

// The fault may sit at any depth: a single bad day makes the whole month fail, and no partial
// month is returned.
TEST_P(MachineBreakdownFailures, FailTheWholeRead) {
    const MachineFailure& row = GetParam();
    try {
        MonthlyMachineBreakdown::fromJson(row.body);
        FAIL() << "no error for " << row.body;
    } catch (const JsonReadError& error) {
        EXPECT_STREQ(error.what(), row.message);
    }
}

// A month with one item, one machine type, one week and one machine, around `machine`.
#define MACHINE_DOC(machine)                                                                              \
    R"({"year": 2025, "month": 3, "items": [{"item_name": "a", "machine_types": [{"machine_type": "t", )" \
    R"("weeks": [{"week": 1, "machines": [)" machine R"(]}]}]}]})"
// Leads to the place where MACHINE_DOC puts its argument; each index is 0 because every level
// holds one element. Both macros rely on neighbouring string literals being joined, so the
// argument must be a literal and not a variable. If the nesting in one changes, the other must
// follow.
#define MACHINE_PATH "items[0].machine_types[0].weeks[0].machines[0]"

// Integers are told by how they are written: 2.0 is refused for a week although it is whole, and
// the message repeats it as 2.0. Numbers and strings are quoted by value, arrays and objects only
// by kind. With several keys missing, the first one checked is reported, so {} names the year and
// not the month. When a day has totals, the path goes through totals[0] instead of ending at the
// day.
INSTANTIATE_TEST_SUITE_P(
    Rows, MachineBreakdownFailures,
    testing::Values(
        MachineFailure{"EmptyObject", "{}", "year: required key missing"},
        MachineFailure{"MissingMonth", R"({"year": 2025, "items": []})", "month: required key missing"},
        MachineFailure{"ItemsNotArray", R"({"year": 2025, "month": 3, "items": "x"})",
                       "items: expected an array, got \"x\""},
        MachineFailure{"NumericItemName", R"({"year": 2025, "month": 3, "items": [{"item_name": 3}]})",
                       "items[0].item_name: expected a string, got 3"},
        MachineFailure{"MissingMachineType",
                       R"({"year": 2025, "month": 3, "items": [{"item_name": "a", "machine_types": [{}]}]})",
                       "items[0].machine_types[0].machine_type: required key missing"},
        MachineFailure{"RealWeek",
                       R"({"year": 2025, "month": 3, "items": [{"item_name": "a", "machine_types": [)"
                       R"({"machine_type": "t", "weeks": [{"week": 2.0}]}]}]})",
                       "items[0].machine_types[0].weeks[0].week: expected an integer, got 2.0"},
        MachineFailure{"StatsNotObject",
                       R"({"year": 2025, "month": 3, "items": [{"item_name": "a", "machine_types": [)"
                       R"({"machine_type": "t", "weeks": [{"week": 2, "stats": []}]}]}]})",
                       "items[0].machine_types[0].weeks[0].stats: expected an object, got an array"},
        MachineFailure{"CheckedOnlyStat",
                       R"({"year": 2025, "month": 3, "items": [{"item_name": "a", "machine_types": [)"
                       R"({"machine_type": "t", "weeks": [{"week": 2, "stats": {"std_dev": "high"}}]}]}]})",
                       "items[0].machine_types[0].weeks[0].stats.std_dev: expected a number, got \"high\""},
        MachineFailure{"RealVisitCount", MACHINE_DOC(R"({"visit_count": 3.0})"),
                       MACHINE_PATH ".visit_count: expected an integer, got 3.0"},
        MachineFailure{"NumericSerial", MACHINE_DOC(R"({"serial_number": 12})"),
                       MACHINE_PATH ".serial_number: expected a string, got 12"},
        MachineFailure{"DayWithoutDate", MACHINE_DOC(R"({"days": [{"date": "d"}, {"quantity": 1}]})"),
                       MACHINE_PATH ".days[1].date: required key missing"},
        MachineFailure{"DayTotalsFirstNotObject", MACHINE_DOC(R"({"days": [{"date": "d", "totals": [1]}]})"),
                       MACHINE_PATH ".days[0].totals[0]: expected an object, got 1"},
        MachineFailure{"DayTotalsNotArray", MACHINE_DOC(R"({"days": [{"date": "d", "totals": {}}]})"),
                       MACHINE_PATH ".days[0].totals: expected an array, got an object"},
        MachineFailure{"DayRealVisitCount", MACHINE_DOC(R"({"days": [{"date": "d", "visit_count": 1.0}]})"),
                       MACHINE_PATH ".days[0].visit_count: expected an integer, got 1.0"},
        MachineFailure{"DayTotalsRealVisitCount",
                       MACHINE_DOC(R"({"days": [{"date": "d", "totals": [{"visit_count": 1.0}]}]})"),
                       MACHINE_PATH ".days[0].totals[0].visit_count: expected an integer, got 1.0"},
        MachineFailure{"DaysNotArray", MACHINE_DOC(R"({"days": 3})"),
                       MACHINE_PATH ".days: expected an array, got 3"},
        MachineFailure{"MachineNotObject", MACHINE_DOC(R"("SN-1")"),
                       MACHINE_PATH ": expected an object, got \"SN-1\""}),
    [](const testing::TestParamInfo<MachineFailure>& info) { return std::string(info.param.name); });

}  // namespace
