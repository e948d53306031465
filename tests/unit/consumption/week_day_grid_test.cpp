/*
 * Checks the table that spreads one ingredient's month over weekday rows and week columns, and the
 * Qt item model that serves such a table to a view. A test writes just the weeks as JSON; gridOf
 * wraps them in a month, parses it and builds the grid. gridTexts then turns the grid into one
 * string per row with the cells joined by bars, so a whole grid compares as a list of strings.
 * Widths, shades, weights and alignment are not in those strings and are read from the GridTable
 * itself.
 */
#include "features/consumption/grids/week_day_grid.h"
#include "features/consumption/grids/grid_model.h"

#include "grid_texts.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace {

// The first text goes before a week number, so week 10 reads W10. The second heads the sum column
// and also labels the last row.
const AnalysisGridTexts kTexts{"W", "Total", "Visits"};
const QStringList kDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The month's own totals are left empty, so the figures in the grid can come from the weeks alone.
// The "g" passed last is the unit of the sums at the end of the weekday rows: a Tuesday of 1.5 kg
// still ends in 1.5 g.
GridTable gridOf(const char* weeksJson, const char* item = "Café") {
    const MonthlyBreakdown month = MonthlyBreakdown::fromJson(
        std::string(R"({"year": 2025, "month": 3, "totals": [], "weeks": )") + weeksJson + "}");
    return buildWeekDayGrid(month.weeks(), QString::fromUtf8(item), kTexts, kDays, QStringLiteral("g"));
}

// Week 10 holds one day for each way a date or an entry can count or be left out, and week 11 adds
// a second Monday. 3 March 2025 is a Monday, so the dates from the 3rd to the 8th run from Monday
// to Saturday.
TEST(WeekDayGrid, PlacesDaysByWeekdayAndSumsThem) {
    const GridTable grid = gridOf(R"([
        {"week": 10, "totals": [{"item_name": "Café", "quantity": 300, "unit": "g", "visit_count": 3}],
         "days": [
            {"date": "2025-03-03", "totals": [{"item_name": "Café", "quantity": 100, "unit": "g", "visit_count": 1},
                                             {"item_name": "Café", "quantity": 999, "unit": "g", "visit_count": 9}]},
            {"date": "2025-03-04T00:00:00", "totals": [{"item_name": "Café", "quantity": 1.5, "unit": "kg", "visit_count": 2}]},
            {"date": "2025-03-05", "totals": [{"item_name": "Café", "quantity": 0, "unit": "g", "visit_count": 4}]},
            {"date": "5 March", "totals": [{"item_name": "Café", "quantity": 50, "unit": "g", "visit_count": 1}]},
            {"date": "2025/03/07", "totals": [{"item_name": "Café", "quantity": 70, "unit": "g", "visit_count": 1}]},
            {"date": "2025-03-08xyz", "totals": [{"item_name": "Café", "quantity": 80, "unit": "g", "visit_count": 1}]},
            {"date": "2025-03-06", "totals": [{"item_name": "Thé", "quantity": 20, "unit": "g", "visit_count": 1}]}
         ]},
        {"week": 11, "totals": [],
         "days": [{"date": "2025-03-10", "totals": [{"item_name": "Café", "quantity": 200, "unit": "g", "visit_count": 1}]}]}
    ])");
    // Monday takes 100 from the first entry and 200 from week 11: 300 g and 1 + 1 visits, without
    // the 999. Thursday is empty because its one valid date, 6 March, lists another ingredient.
    // The last row comes from the weeks' totals and not from the days above it: 300 g and 3
    // visits, with W11 blank although its Monday shows 200 g.
    EXPECT_EQ(gridTexts(grid), (std::vector<std::string>{
                                   "|W10|W11|Total|Visits",
                                   // the first entry of a day counts; a later one of the same name does not
                                   "Mon|100 g|200 g|300 g|2",
                                   // a time part is still that date's weekday; a kilogram day is summed as is
                                   "Tue|1.5 kg||1.5 g|2",
                                   // a day of zero quantity shows nothing and its visits do not count
                                   "Wed||||",
                                   // days whose dates are not ISO dates belong to no weekday
                                   "Thu||||",
                                   "Fri||||",
                                   "Sat||||",
                                   "Sun||||",
                                   // the weeks' own totals: a week without the ingredient is empty
                                   "Total|300 g||300 g|3",
                               }));
    // 60 for the label column and 70 for each of the four others: two weeks, the total and the
    // visits, 340 in all.
    EXPECT_EQ(grid.minimumWidth, 60 + 70 * 4);
    EXPECT_EQ(grid.rows.front().shade, GridStyle::RowShade::Header);
    EXPECT_EQ(grid.rows.back().shade, GridStyle::RowShade::Total);
    // Row 0 is the header, so row 1 is Monday, and cell 0 of a row is its label.
    EXPECT_FALSE(grid.rows[1].cells[0].alignRight) << "labels are left-aligned";
    EXPECT_TRUE(grid.rows[1].cells[1].alignRight);
    // In a weekday row the label and the sum are heavier (600) than a day's figure (400); the
    // totals row is heavier still (700).
    EXPECT_EQ(grid.rows[1].cells[0].fontWeight, 600);
    EXPECT_EQ(grid.rows[1].cells[1].fontWeight, 400);
    EXPECT_EQ(grid.rows[1].cells[3].fontWeight, 600);
    EXPECT_EQ(grid.rows.back().cells[1].fontWeight, 700);
}

TEST(WeekDayGrid, EdgeCases) {
    struct Case {
        const char* name;
        const char* weeks;
        std::vector<std::string> expectedRows;  // compared with the grid's first rows and last row
        int minimumWidth;
    };
    // The width grows with the number of weeks: five weeks make seven columns after the label, 60
    // + 70 * 7 = 550. In the last case both dates are Mondays inside one week, so the cell holds 2
    // g and not 1 + 2. Its totals row stays at 0 g because that week carries no totals.
    const std::vector<Case> cases = {
        {"an ingredient absent from every week: empty cells, a zero total row",
         R"([{"week": 9, "totals": [{"item_name": "Thé", "quantity": 5, "unit": "g", "visit_count": 1}],
              "days": [{"date": "2025-03-03", "totals": [{"item_name": "Thé", "quantity": 5, "unit": "g", "visit_count": 1}]}]}])",
         {"|W9|Total|Visits", "Mon|||", "Total||0 g|0"},
         60 + 70 * 3},
        {"five weeks need 550 pixels",
         R"([{"week": 9, "totals": [], "days": []}, {"week": 10, "totals": [], "days": []},
             {"week": 11, "totals": [], "days": []}, {"week": 12, "totals": [], "days": []},
             {"week": 13, "totals": [], "days": []}])",
         {"|W9|W10|W11|W12|W13|Total|Visits", "Mon|||||||", "Total||||||0 g|0"},
         550},
        {"a later day of the same weekday replaces an earlier one",
         R"([{"week": 10, "totals": [], "days": [
              {"date": "2025-03-03", "totals": [{"item_name": "Café", "quantity": 1, "unit": "g", "visit_count": 1}]},
              {"date": "2025-03-10", "totals": [{"item_name": "Café", "quantity": 2, "unit": "g", "visit_count": 5}]}]}])",
         {"|W10|Total|Visits", "Mon|2 g|2 g|5", "Total||0 g|0"},
         60 + 70 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridTable grid = gridOf(c.weeks);
        const std::vector<std::string> rows = gridTexts(grid);
        // Header, seven weekdays and totals make nine rows whatever the data. The check stops the
        // test on a mismatch because the lines below index up to row 8.
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[0], c.expectedRows[0]);
        EXPECT_EQ(rows[1], c.expectedRows[1]);
        // The third expected string belongs to the totals row; Tuesday to Sunday are not compared
        // here.
        EXPECT_EQ(rows[8], c.expectedRows[2]);
        EXPECT_EQ(grid.minimumWidth, c.minimumWidth);
    }
}

TEST(GridModel, ShowsEveryCellWithItsStyle) {
    GridModel model;
    // The tester is attached before the table is set, so it also watches the model change from
    // empty to filled. In Fatal mode a breach of the item model rules aborts the run.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setTable(gridOf(
        R"([{"week": 10, "totals": [{"item_name": "Café", "quantity": 3, "unit": "g", "visit_count": 1}], "days": []}])"));
    // The header is an ordinary row of the model, which is why there are nine rows and why W10 is
    // read at row 0.
    EXPECT_EQ(model.rowCount(), 9);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("W10"));
    EXPECT_EQ(model.data(model.index(0, 1), GridModel::ShadeRole).value<GridStyle::RowShade>(),
              GridStyle::RowShade::Header);
    // Row 8 is the totals row and column 2 its sum, after the label and the single week.
    EXPECT_EQ(model.data(model.index(8, 2), Qt::DisplayRole).toString(), QStringLiteral("3 g"));
    EXPECT_EQ(model.data(model.index(8, 2), GridModel::FontWeightRole).toInt(), 700);
    // One week, the total and the visits after the label: 60 + 70 * 3.
    EXPECT_EQ(model.minimumWidth(), 270);
}

}  // namespace
