/*
 * Checks with tables how quantities become text: formatNumberText for the number alone,
 * formatQuantityWithUnit, which also turns grams into kilograms, formatQuantityString, which joins
 * the two, and formatAvgPerVisit, which divides a total by visits. Numbers are compared as text,
 * so "2" and "2.0" differ: a whole value prints without decimals, another with one.
 */
#include <gtest/gtest.h>

#include "core/utils/quantity_formatter.h"

namespace {

// A quantity without a unit, for which the tables expect "-".
const std::optional<QString> kAbsent;

std::optional<QString> unit(const char* text) {
    return QString::fromUtf8(text);
}

struct QuantityRow {
    double quantity;
    std::optional<QString> unit;
    const char* number;
    const char* unitText;
};

// The switch to kilograms looks at the value before rounding: 1000 g becomes 1 kg, but 999.95 g
// stays in grams though it prints as 1000.0. -1500 g stays too, being below 1000. "G" counts as
// "g".
TEST(FormatQuantityWithUnit, Table) {
    const QuantityRow rows[] = {
        {250, unit("g"), "250", "g"},
        {1000, unit("g"), "1", "kg"},
        {1500, unit("g"), "1.5", "kg"},
        {1234, unit("G"), "1.2", "kg"},
        {1000000, unit("g"), "1000", "kg"},
        {999.94, unit("g"), "999.9", "g"},
        {999.95, unit("g"), "1000.0", "g"},
        {12.25, unit("kg"), "12.3", "kg"},
        {1.96, unit("kg"), "2.0", "kg"},
        {0.05, unit("kg"), "0.1", "kg"},
        {2.5, unit("ml"), "2.5", "ml"},
        {-1500, unit("g"), "-1500", "g"},
        {3, kAbsent, "3", "-"},
        // Other units are never converted, and keep their case.
        {5000, unit("Kg"), "5000", "Kg"},
        {2000, unit("mL"), "2000", "mL"},
    };
    for (const QuantityRow& row : rows) {
        const FormattedQuantity formatted = formatQuantityWithUnit(row.unit, row.quantity);
        EXPECT_EQ(formatted.number, row.number) << row.quantity;
        EXPECT_EQ(formatted.unit, row.unitText) << row.quantity;
    }
}

TEST(FormatQuantityString, JoinsWithOneSpace) {
    EXPECT_EQ(formatQuantityString(kAbsent, 3), "3 -");
    EXPECT_EQ(formatQuantityString(unit("g"), 1500), "1.5 kg");
    EXPECT_EQ(formatQuantityString(unit("kg"), 0.05), "0.1 kg");
}

// A tie exists only where the double is exactly halfway, as 1.25 is, and then goes away from zero;
// 0.15 is stored just below halfway and gives 0.1. -0.0 is whole and prints as 0, while -0.04 is
// not and keeps its sign as -0.0.
TEST(FormatNumberText, RoundsFromTheExactBinaryValue) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {3.0, "3"},
        {-2.0, "-2"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e6, "1000000"},
        {1e20, "100000000000000000000"},  // plain digits, never an exponent
        {1.25, "1.3"},                    // exactly halfway: away from zero
        {-1.25, "-1.3"},
        {0.25, "0.3"},
        {0.05, "0.1"},   // stored as 0.05000000000000000277
        {0.15, "0.1"},   // stored as 0.14999999999999999445
        {0.35, "0.3"},   // stored as 0.34999999999999997780
        {0.45, "0.5"},   // stored as 0.45000000000000001110
        {2.675, "2.7"},  // 2.67499999999999982236431605997495353221893310546875
        {1.96, "2.0"},
        {-0.04, "-0.0"},
        {9.95, "9.9"},  // stored as 9.949999999999999289
        {1e-300, "0.0"},
        {4503599627370495.5, "4503599627370495.5"},  // the largest doubles with a fraction
        {-4503599627370495.5, "-4503599627370495.5"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(formatNumberText(row.value), row.text) << row.text;
    }
}

struct AverageRow {
    double quantity;
    std::optional<QString> unit;
    std::int64_t visits;
    const char* number;
    const char* unitText;
};

// 1234 g is first shown as 1.2 kg, then 1.2 / 4 gives 0.3. 1500 g over 3 visits stays 0.5 kg
// rather than going back to 500 g. With zero or negative visits the number is 0 and the unit stays
// as given.
TEST(FormatAvgPerVisit, AveragesTheDisplayedTotal) {
    const AverageRow rows[] = {
        {900, unit("g"), 4, "225", "g"},    {950, unit("g"), 4, "237.5", "g"},
        {1500, unit("g"), 3, "0.5", "kg"},  {1234, unit("g"), 4, "0.3", "kg"},  // 1.2 kg shown, divided by 4
        {1234, unit("g"), 10, "0.1", "kg"}, {1550, unit("g"), 3, "0.5", "kg"},
        {2000, unit("g"), 0, "0", "g"},  // no visits: never converted
        {10, unit("kg"), 0, "0", "kg"},     {5, kAbsent, 2, "2.5", "-"},
        {5, kAbsent, -1, "0", "-"},
    };
    for (const AverageRow& row : rows) {
        const FormattedQuantity formatted = formatAvgPerVisit(row.visits, row.unit, row.quantity);
        EXPECT_EQ(formatted.number, row.number) << row.quantity << " / " << row.visits;
        EXPECT_EQ(formatted.unit, row.unitText) << row.quantity << " / " << row.visits;
    }
}

}  // namespace
