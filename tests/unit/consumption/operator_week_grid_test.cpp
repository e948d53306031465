/*
 * Checks the grid of one ingredient's operators by week and the machine list opened from one of
 * its cells. JSON text is parsed into an item, buildOperatorWeekGrid turns the item into a header,
 * operator rows and a totals row, and gridTexts flattens each row into its cell texts joined by
 * bars. A chosen cell is named by operator id and week number, not by position, and the same pair
 * leads buildMachinesDrillDown to its machines. Column 0 holds the name, followed by the weeks in
 * ascending order, the total and the visits.
 */
#include "features/consumption/grids/operator_week_grid.h"
#include "features/consumption/grids/machines_drill_down.h"

#include "grid_texts.h"

#include <gtest/gtest.h>

namespace {

// The first text is the prefix of the week numbers: week 2 is headed W2 in English and S2 in
// French.
const AnalysisGridTexts kEnglish{"W", "Total", "Visits"};
const AnalysisGridTexts kFrench{"S", "Total", "Visites"};

// Wraps the weeks in a month of one item and returns that item by value, so it outlives the parsed
// month. The item's own 5000 g and 20 visits stay the same whatever weeks are passed; they end the
// totals row as 5 kg and 20.
ItemOperatorBreakdown itemOf(const std::string& weeks) {
    const auto month = MonthlyOperatorBreakdown::fromJson(
        R"({"year": 2025, "month": 3, "items": [{"item_name": "Café", "quantity": 5000, "unit": "g",
            "visit_count": 20, "weeks": )" +
        weeks + "}]}");
    return month.items().front();
}

// std::to_string writes six decimals, so 1.5 becomes 1.500000, still a valid JSON number. Id and
// name go in unescaped: a quote or backslash in them would break the document.
std::string operatorJson(const char* id, const char* name, double quantity, const char* unit = "g",
                         const char* status = "normal", int visits = 1) {
    return std::string(R"({"operator_id": ")") + id + R"(", "operator_name": ")" + name +
           R"(", "quantity": )" + std::to_string(quantity) + R"(, "unit": ")" + unit +
           R"(", "visit_count": )" + std::to_string(visits) + R"(, "status": ")" + status + R"("})";
}

// Weeks 5, 2, 3 in that order; operators OP-b, OP-A, OP-a; OP-A renamed in week 3; OP-a absent from
// week 2; the week totals are the back office's, not the rows' sums.
const std::string kWeeks =
    "[" +
    (R"({"week": 5, "quantity": 999, "unit": "g", "operators": [)" +
     operatorJson("b", "OP-b", 100, "g", "elevated") + "," +
     operatorJson("a", "OP-a", 1.5, "kg", "critical") + "]},") +
    (R"({"week": 2, "quantity": 50, "unit": "g", "operators": [)" + operatorJson("A", "OP-A", 10) + "," +
     operatorJson("b", "OP-b", 20, "g", "elevated") + "]},") +
    (R"({"week": 3, "quantity": 1200, "unit": "g", "operators": [)" +
     operatorJson("A", "OP-A renamed", 30, "g", "critical") + "," +
     operatorJson("a", "OP-a", 40, "g", "normal", 2) + "]}") +
    "]";

TEST(OperatorWeekGrid, WeeksAscendRowsByNameAndTotalsAreTheBackOffices) {
    const GridTable grid = buildOperatorWeekGrid(itemOf(kWeeks), std::nullopt, kEnglish);
    // The row of id A adds 10 and 30 to 40 g over 2 visits. The operators of W2 would add up to
    // 30, but the totals row shows the week's own 50 g; likewise the rows' visits add up to 7
    // while the item says 20.
    EXPECT_EQ(gridTexts(grid), (std::vector<std::string>{
                                   "|W2|W3|W5|Total|Visits",
                                   // Upper case before lower case; one row per id, with its latest name.
                                   "OP-A renamed|10 g|30 g||40 g|2",
                                   // A kg figure in a g item keeps its unit in its cell; the row total
                                   // is the plain sum in the item's unit.
                                   "OP-a||40 g|1.5 kg|41.5 g|3",
                                   "OP-b|20 g||100 g|120 g|2",
                                   "Total|50 g|1.2 kg|999 g|5 kg|20",
                               }));
    EXPECT_EQ(gridTexts(buildOperatorWeekGrid(itemOf(kWeeks), std::nullopt, kFrench)).front(),
              "|S2|S3|S5|Total|Visites");
    EXPECT_EQ(grid.weeks, (std::vector<std::int64_t>{2, 3, 5}));

    // With the header as row 0, row 1 is id A, row 2 is id a and row 3 is id b. The key is the
    // operator id, which differs by case and survives the renaming. A row's marker follows its
    // worst week: id A is normal in W2 and critical in W3, hence critical.
    const GridRow& renamed = grid.rows[1];
    EXPECT_EQ(renamed.key, QStringLiteral("A"));
    EXPECT_EQ(renamed.cells[0].marker, buildStatusDots(u"critical"));
    EXPECT_EQ(grid.rows[2].cells[0].marker, buildStatusDots(u"critical"))
        << "one critical week among normal ones";
    EXPECT_EQ(grid.rows[3].cells[0].marker, buildStatusDots(u"elevated")) << "only elevated weeks";
    EXPECT_FALSE(grid.rows[2].cells[1].clickable) << "OP-a is absent from W2";
    EXPECT_TRUE(grid.rows[2].cells[2].clickable);
    // A figure takes the colour of its own week, not of the row's marker: column 3 is W5, critical
    // for OP-a, and column 1 is W2, elevated for OP-b.
    EXPECT_EQ(grid.rows[2].cells[3].colorRole, GridStyle::FigureColor::Critical);
    EXPECT_EQ(grid.rows[3].cells[1].colorRole, GridStyle::FigureColor::Elevated);
    for (const GridCell& cell : grid.rows.back().cells) {
        EXPECT_FALSE(cell.clickable) << "the totals row";
    }
}

TEST(OperatorWeekGrid, NormalRowsHaveNoMarkerAndEqualNamesKeepTheirOrder) {
    const GridTable grid =
        buildOperatorWeekGrid(itemOf(R"([{"week": 1, "quantity": 3, "unit": "g", "operators": [
            {"operator_id": 7, "quantity": 1, "unit": "g"},
            {"operator_id": "x", "operator_name": "7", "quantity": 2, "unit": "g"}]}])"),
                              std::nullopt, kEnglish);
    // Header, two operators and totals make 4 rows. Both operators display 7, one from its numeric
    // id and the other from its name, so the names tie and the document's order decides. They stay
    // two rows because their ids differ.
    ASSERT_EQ(grid.rows.size(), 4u);
    EXPECT_EQ(grid.rows[1].key, QStringLiteral("7")) << "an operator without a name shows its id";
    EXPECT_EQ(grid.rows[2].key, QStringLiteral("x"));
    EXPECT_EQ(grid.rows[1].cells[0].marker.count, 0);
}

TEST(OperatorWeekGrid, TheChosenCellIsPrimaryEvenWhenCritical) {
    // Id a and week 5 point to row 2, column 3: the 1.5 kg figure, which is Critical while nothing
    // is chosen. The choice overrides that colour and sets the weight to 700, whereas the row's W3
    // figure, 40 g and normal, keeps the default text colour.
    const GridTable grid =
        buildOperatorWeekGrid(itemOf(kWeeks), ChosenCell{QStringLiteral("a"), 5}, kEnglish);
    EXPECT_TRUE(grid.rows[2].highlighted);
    EXPECT_FALSE(grid.rows[1].highlighted);
    EXPECT_EQ(grid.rows[2].cells[3].colorRole, GridStyle::FigureColor::Primary);
    EXPECT_EQ(grid.rows[2].cells[3].fontWeight, 700);
    EXPECT_EQ(grid.rows[2].cells[2].colorRole, GridStyle::FigureColor::DefaultText)
        << "the row's other figure";
}

TEST(OperatorWeekGrid, WidthsAndEmptyItems) {
    std::string weeks = "[";
    for (int week = 1; week <= 10; ++week) {
        weeks += (week > 1 ? "," : "") + std::string(R"({"week": )") + std::to_string(week) +
                 R"(, "operators": [)" + operatorJson("a", "A", week) + "]}";
    }
    weeks += "]";
    // 940 is 100 + 70 * 12: ten week columns plus total and visits.
    EXPECT_EQ(buildOperatorWeekGrid(itemOf(weeks), std::nullopt, kEnglish).minimumWidth, 940)
        << "ten weeks need 940 pixels";
    EXPECT_TRUE(buildOperatorWeekGrid(itemOf("[]"), std::nullopt, kEnglish).rows.empty())
        << "no week, no grid";
    EXPECT_EQ(distinctOperatorCount(itemOf("[]")), 0u);
    // The three weeks hold six operator entries but only the ids A, a and b. Counting is by id, so
    // the renamed operator is not counted twice and A and a are not merged.
    EXPECT_EQ(distinctOperatorCount(itemOf(kWeeks)), 3u) << "an operator of several weeks counts once";
}

TEST(OperatorMachinesDrillDown, HeadingChipsAndCards) {
    const ItemOperatorBreakdown item = itemOf(R"([
        {"week": 3, "quantity": 9000, "unit": "g", "stats": {"threshold_elevated": 800, "threshold_critical": 1500},
         "operators": [
            {"operator_id": "7", "operator_name": "OP-7", "quantity": 3.5, "unit": "kg", "visit_count": 6,
             "machines": [
                {"machine_type": "Espresso", "serial_number": "SN-9", "client_name": "Hôtel",
                 "location_name": "Hall", "quantity": 500, "unit": "g", "visit_count": 4, "status": "elevated"},
                {"quantity": 3, "unit": "kg", "visit_count": 2, "status": "critical"},
                {"machine_type": "Filtre", "serial_number": "SN-1", "quantity": 1, "unit": "g", "visit_count": 1}]},
            {"operator_id": "8", "operator_name": "OP-8", "quantity": 1, "unit": "g", "visit_count": 1}]},
        {"week": 4, "quantity": 1, "unit": "g", "stats": {"threshold_elevated": 0, "threshold_critical": 5},
         "operators": [{"operator_id": "7", "operator_name": "OP-7", "quantity": 1, "unit": "g"}]},
        {"week": 3, "operators": [{"operator_id": "9"}]}])");

    const auto drill = buildMachinesDrillDown(item, {QStringLiteral("7"), 3}, {"W", "visits"});
    ASSERT_TRUE(drill.has_value());
    EXPECT_EQ(drill->title, QStringLiteral("OP-7 · W3"));
    // The 6 visits are the operator's own figure, although the machines' 4, 2 and 1 add up to 7;
    // the 3.5 kg is not summed from the machines either. The count of 3 is the length of the
    // machine list.
    EXPECT_EQ(drill->details, QStringLiteral("3.5 kg · 3 mach. · 6 visits")) << "the operator's figures";
    ASSERT_TRUE(drill->chips.has_value()) << "the week's thresholds, in the week's unit";
    // Each threshold picks its display unit by itself: 800 stays in g while 1500 g turns into 1.5
    // kg.
    EXPECT_EQ(drill->chips->elevated.text, QStringLiteral("● ≥ 800 g/vis"));
    EXPECT_EQ(drill->chips->critical.text, QStringLiteral("●● ≥ 1.5 kg/vis"));
    ASSERT_EQ(drill->machines.size(), 3u);
    EXPECT_EQ(drill->machines[0], (MachineCard{"Espresso – SN-9", "Hôtel · Hall", "500 g", "4 vis",
                                               buildStatusDots(u"elevated")}))
        << "the document's order, not by quantity";
    EXPECT_EQ(drill->machines[1], (MachineCard{" – ", " · ", "3 kg", "2 vis", buildStatusDots(u"critical")}))
        << "empty type, serial, client and site leave the separators alone";
    EXPECT_EQ(drill->machines[2].marker.count, 0) << "a normal machine starts with its icon";

    // The week prefix and the visits word of the heading come from the texts passed in; the short
    // "vis" on the cards is the same in both languages.
    const auto french = buildMachinesDrillDown(item, {QStringLiteral("7"), 3}, {"S", "visites"});
    EXPECT_EQ(french->title, QStringLiteral("OP-7 · S3"));
    EXPECT_EQ(french->details, QStringLiteral("3.5 kg · 3 mach. · 6 visites"));
    EXPECT_EQ(french->machines[1].visits, QStringLiteral("2 vis"));

    // An operator without machines still opens a drill-down, with a heading and an empty list. An
    // absent result means that the operator or the week was not found.
    const auto noMachines = buildMachinesDrillDown(item, {QStringLiteral("8"), 3}, {"W", "visits"});
    EXPECT_EQ(noMachines->details, QStringLiteral("1 g · 0 mach. · 1 visits"));
    EXPECT_TRUE(noMachines->machines.empty());
    EXPECT_FALSE(buildMachinesDrillDown(item, {QStringLiteral("7"), 4}, {"W", "visits"})->chips.has_value())
        << "no chips when the elevated threshold is 0, whatever the critical one";
    EXPECT_FALSE(buildMachinesDrillDown(item, {QStringLiteral("9"), 3}, {"W", "visits"}).has_value())
        << "the first week of that number is the one searched";
    EXPECT_FALSE(buildMachinesDrillDown(item, {QStringLiteral("7"), 99}, {"W", "visits"}).has_value());
}

}  // namespace
