/*
 * Checks how a month's tallies are read from JSON: totals for the month, then weeks and days that
 * carry totals of their own. The accepted shapes come from a fixture and short inline texts, and a
 * table of bad texts pins the exact message and path for each refusal. Absent or null optional
 * values take a default, while a present value of the wrong type fails the whole read.
 */
#include <gtest/gtest.h>

#include "core/json/json_read_error.h"
#include "json_fixture.h"
#include "services/documents/tally.h"

namespace {

TEST(MonthlyBreakdown, ReadsTheWholeMonthInResponseOrder) {
    const MonthlyBreakdown month = MonthlyBreakdown::fromJson(readFixture("models/monthly_breakdown.json"));

    // A wrong count stops the test here, before the indexing below could read past the end.
    ASSERT_EQ(month.totals().size(), 3u);
    const ItemTotal& coffee = month.totals()[0];
    EXPECT_EQ(coffee.item_name(), QString::fromUtf8("Café en grains"));
    EXPECT_DOUBLE_EQ(coffee.quantity(), 12.0);  // an integer quantity becomes a real
    EXPECT_EQ(coffee.unit(), QStringLiteral("g"));
    EXPECT_EQ(coffee.visit_count(), 4);

    // Absent and null optional keys take the defaults; the unit stays absent, not empty.
    for (const ItemTotal& total : {month.totals()[1], month.totals()[2]}) {
        EXPECT_EQ(total.unit(), std::nullopt) << total.item_name().toStdString();
        EXPECT_EQ(total.visit_count(), 0);
    }
    EXPECT_DOUBLE_EQ(month.totals()[1].quantity(), 2.5);
    EXPECT_DOUBLE_EQ(month.totals()[2].quantity(), 0.0);

    ASSERT_EQ(month.weeks().size(), 2u);
    const WeekBreakdown& week10 = month.weeks()[0];
    EXPECT_EQ(week10.week(), 10);
    EXPECT_DOUBLE_EQ(week10.totals()[0].quantity(), 7.25);
    ASSERT_EQ(week10.days().size(), 2u);
    EXPECT_EQ(week10.days()[0].date(), "2025-03-03");
    EXPECT_EQ(week10.days()[0].totals()[0].unit(), QStringLiteral("kg"));
    EXPECT_EQ(week10.days()[1].date(), "2025-03-04T08:00:00");  // kept as received
    EXPECT_TRUE(week10.days()[1].totals().empty());

    // "days": null: no days, but the week keeps its own totals.
    const WeekBreakdown& week11 = month.weeks()[1];
    EXPECT_TRUE(week11.days().empty());
    ASSERT_EQ(week11.totals().size(), 1u);
    EXPECT_EQ(week11.totals()[0].unit(), QStringLiteral("pcs"));
}

TEST(MonthlyBreakdown, NullOrAbsentListsGiveAnEmptyMonth) {
    // The last body has month 99 and is still accepted: the reader checks that year and month are
    // integers, not that they name a real month.
    for (const char* body :
         {R"({"year": 2025, "month": 3})", R"({"year": 2025, "month": 3, "totals": null, "weeks": null})",
          R"({"year": 1, "month": 99, "totals": [], "weeks": []})"}) {
        const MonthlyBreakdown month = MonthlyBreakdown::fromJson(body);
        EXPECT_TRUE(month.totals().empty()) << body;
        EXPECT_TRUE(month.weeks().empty()) << body;
    }
}

// Each record can also be read as a document of its own, given its required key; the lists and
// other optional keys may be left out.
TEST(TallyRecords, SingleObjectReaders) {
    // Quantity is a real, so exponent form is accepted and 1e2 reads as 100.
    const ItemTotal total = ItemTotal::fromJson(R"({"item_name": "Sucre", "quantity": 1e2})");
    EXPECT_DOUBLE_EQ(total.quantity(), 100.0);
    const DayBreakdown day = DayBreakdown::fromJson(R"({"date": "2025-03-01"})");
    EXPECT_EQ(day.date(), "2025-03-01");
    // A -0 has no fraction or exponent, so it counts as an integer and reads as 0. The month 3e0
    // in the failure table does not, although its value is whole.
    const WeekBreakdown week = WeekBreakdown::fromJson(R"({"week": -0})");
    EXPECT_EQ(week.week(), 0);
}

// One text that must be refused. The name becomes part of gtest's test name, so it must be unique
// and use letters, digits or underscores.
struct TallyFailure {
    const char* name;
    const char* body;
    // Matched in full. The offending number is shown as parsed, not as written, which is why month
    // 3e0 is reported as 3.0.
    const char* message;
};

class MonthlyBreakdownFailures : public testing::TestWithParam<TallyFailure> {};

TEST_P(MonthlyBreakdownFailures, FailTheWholeRead) {
    const TallyFailure& row = GetParam();
    try {
        // The returned month is ignored because the read is expected to throw; if it returns, FAIL
        // ends the test and prints the text that was let through.
        MonthlyBreakdown::fromJson(row.body);
        FAIL() << "no error for " << row.body;
    } catch (const JsonReadError& error) {
        // The handler takes JsonReadError alone, so a different exception type leaves the test
        // body and gtest counts it as a failure.
        EXPECT_STREQ(error.what(), row.message);
    }
}

// Covers missing keys, wrong types at several depths, an integer that is too large and malformed
// text. The value in HugeVisitCount is 2^64 - 1, which fits an unsigned 64-bit integer but not a
// signed one, so it has to be refused rather than wrap to -1. DeepVisitCount puts its bad value in
// the second total of the first day of the first week, hence weeks[0].days[0].totals[1].
INSTANTIATE_TEST_SUITE_P(
    Rows, MonthlyBreakdownFailures,
    testing::Values(
        // What the client reads for an empty successful body.
        TallyFailure{"EmptyObject", "{}", "year: required key missing"},
        TallyFailure{"MissingMonth", R"({"year": 2025})", "month: required key missing"},
        TallyFailure{"RealYear", R"({"year": 2025.0, "month": 3})", "year: expected an integer, got 2025.0"},
        TallyFailure{"ExponentMonth", R"({"year": 2025, "month": 3e0})",
                     "month: expected an integer, got 3.0"},
        TallyFailure{"NullYear", R"({"year": null, "month": 3})", "year: expected an integer, got null"},
        TallyFailure{"TopLevelArray", "[]", "(top level): expected an object, got an array"},
        TallyFailure{"TotalsNotArray", R"({"year": 2025, "month": 3, "totals": {}})",
                     "totals: expected an array, got an object"},
        TallyFailure{"TotalNotObject", R"({"year": 2025, "month": 3, "totals": [null]})",
                     "totals[0]: expected an object, got null"},
        TallyFailure{"RealVisitCount",
                     R"({"year": 2025, "month": 3, "totals": [{"item_name": "a", "visit_count": 2.0}]})",
                     "totals[0].visit_count: expected an integer, got 2.0"},
        TallyFailure{"StringQuantity",
                     R"({"year": 2025, "month": 3, "totals": [{"item_name": "a", "quantity": "3"}]})",
                     "totals[0].quantity: expected a number, got \"3\""},
        TallyFailure{"NumericUnit",
                     R"({"year": 2025, "month": 3, "totals": [{"item_name": "a", "unit": 1}]})",
                     "totals[0].unit: expected a string, got 1"},
        TallyFailure{"NumericItemName", R"({"year": 2025, "month": 3, "totals": [{"item_name": 7}]})",
                     "totals[0].item_name: expected a string, got 7"},
        TallyFailure{"RealWeek", R"({"year": 2025, "month": 3, "weeks": [{"week": 1}, {"week": 2.0}]})",
                     "weeks[1].week: expected an integer, got 2.0"},
        TallyFailure{"MissingDate",
                     R"({"year": 2025, "month": 3, "weeks": [{"week": 1, "days": [{"totals": []}]}]})",
                     "weeks[0].days[0].date: required key missing"},
        TallyFailure{"DeepVisitCount",
                     R"({"year": 2025, "month": 3, "weeks": [{"week": 1, "days": [{"date": "d", "totals": [)"
                     R"({"item_name": "a"}, {"item_name": "b", "visit_count": 1.5}]}]}]})",
                     "weeks[0].days[0].totals[1].visit_count: expected an integer, got 1.5"},
        TallyFailure{
            "HugeVisitCount",
            R"({"year": 2025, "month": 3, "totals": [{"item_name": "a", "visit_count": 18446744073709551615}]})",
            "totals[0].visit_count: expected an integer within 64 bits, got 18446744073709551615"},
        // Malformed JSON fails even inside a key that no record reads.
        TallyFailure{
            "MalformedIgnoredValue", R"({"year": 2025, "month": 3, "note": [1, tru]})",
            "(top level): malformed JSON (Problem while parsing an atom starting with the letter 't')"},
        TallyFailure{"TrailingContent", R"({"year": 2025, "month": 3} {})",
                     "(top level): malformed JSON (The JSON document has an improper structure: missing or "
                     "superfluous commas, braces, missing keys, etc.)"}),
    [](const testing::TestParamInfo<TallyFailure>& info) { return std::string(info.param.name); });

}  // namespace
