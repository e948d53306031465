/*
 * Checks the grid of one ingredient's machine types by week and the machine list behind a cell.
 * Parsed items go through buildTypeWeekGrid, which keeps the machine types in document order, and
 * through buildMachinesDrillDown, which finds its entry by type name and week. Both have to
 * resolve a name and a week to the same entry, or a click would open figures other than those
 * shown. A row's total and visits come from the machine type and the last row's from the item,
 * while a week's total is summed from the figures in its column.
 */
#include "features/consumption/grids/type_week_grid.h"
#include "features/consumption/grids/machines_drill_down.h"

#include "grid_texts.h"

#include <gtest/gtest.h>

namespace {

const AnalysisGridTexts kTexts{"W", "Total", "Visits"};

// Returns the item by value, so it outlives the parsed month. Its own 2000 g and 9 visits do not
// depend on the machine types passed, which is why the totals rows below end with 2 kg and 9.
ItemMachineBreakdown itemOf(const char* machineTypes, const char* extra = "") {
    const auto month = MonthlyMachineBreakdown::fromJson(
        std::string(
            R"({"year": 2025, "month": 3, "items": [{"item_name": "Café", "quantity": 2000, "unit": "g",
            "visit_count": 9)") +
        extra + R"(, "machine_types": )" + machineTypes + "}]}");
    return month.items().front();
}

// The weeks are out of order and neither type has all three: W15 is in Filtre alone and W16 in
// Espresso alone, so the columns need the sorted union 14, 15, 16. Filtre's own 500 g is not the
// sum of its weeks, which shows where a row's total is taken from.
const char* kTypes = R"([
    {"machine_type": "Espresso", "quantity": 1500, "unit": "g", "visit_count": 6, "weeks": [
        {"week": 16, "quantity": 700, "unit": "g", "visit_count": 3, "status": "critical"},
        {"week": 14, "quantity": 800, "unit": "g", "visit_count": 3, "status": "elevated"}]},
    {"machine_type": "Filtre", "quantity": 500, "unit": "g", "visit_count": 3, "weeks": [
        {"week": 15, "quantity": 0, "unit": "g", "visit_count": 2},
        {"week": 14, "quantity": 1.5, "unit": "kg", "visit_count": 0}]}
])";

TEST(TypeWeekGrid, WeeksAreTheSortedUnionAndTotalsFollowTheRules) {
    const GridTable grid = buildTypeWeekGrid(itemOf(kTypes), std::nullopt, kTexts);
    // W14 adds the bare figures, 800 + 1.5 = 801.5, and labels them with the item's g. Visits, not
    // quantity, decide whether a week has a total: W15 has a quantity of 0 but 2 visits, so it
    // reads 0 g instead of staying blank.
    EXPECT_EQ(gridTexts(grid), (std::vector<std::string>{
                                   "|W14|W15|W16|Total|Visits",
                                   "Espresso|800 g||700 g|1.5 kg|6",
                                   "Filtre|1.5 kg|0 g||500 g|3",
                                   // W14: 3 visits; W15: visits but no quantity; W16 only Espresso. The
                                   // item's unit, not the weeks'.
                                   "Total|801.5 g|0 g|700 g|2 kg|9",
                               }));
    // The five columns of 70 pixels are the three weeks, the total and the visits.
    EXPECT_EQ(grid.minimumWidth, 100 + 70 * 5) << "three weeks need 450 pixels";
    // Column 1 is W14, column 2 is W15 and column 3 is W16. The critical W16 outranks the elevated
    // W14 for the row's marker, while each figure keeps the colour of its own week.
    const GridRow& espresso = grid.rows[1];
    EXPECT_EQ(espresso.cells[0].marker.count, 2) << "a critical week makes the row's marker double";
    EXPECT_EQ(espresso.cells[1].colorRole, GridStyle::FigureColor::Elevated);
    EXPECT_EQ(espresso.cells[3].colorRole, GridStyle::FigureColor::Critical);
    EXPECT_FALSE(espresso.cells[2].clickable) << "no figure, nothing to click";
    EXPECT_TRUE(espresso.cells[1].clickable);
    EXPECT_EQ(grid.rows[2].cells[0].marker.count, 0);
    EXPECT_FALSE(espresso.highlighted);
}

TEST(TypeWeekGrid, TheChosenCellIsPrimaryAndItsRowHighlighted) {
    // Type name and week identify the cell: Espresso's W16 is row 1, column 3. That figure loses
    // its Critical colour to the choice, W14 beside it stays Elevated, and the highlight applies
    // to the row as a whole.
    const GridTable grid =
        buildTypeWeekGrid(itemOf(kTypes), ChosenCell{QStringLiteral("Espresso"), 16}, kTexts);
    EXPECT_TRUE(grid.rows[1].highlighted);
    EXPECT_FALSE(grid.rows[2].highlighted);
    EXPECT_EQ(grid.rows[1].cells[3].colorRole, GridStyle::FigureColor::Primary)
        << "the chosen critical figure";
    EXPECT_EQ(grid.rows[1].cells[3].fontWeight, 700);
    EXPECT_EQ(grid.rows[1].cells[1].colorRole, GridStyle::FigureColor::Elevated) << "the row's other figure";
}

TEST(TypeWeekGrid, EdgeCases) {
    // Two machine types of one name share the lookup: both rows show the later figure, which the
    // week's total counts once.
    const GridTable twins = buildTypeWeekGrid(itemOf(R"([
        {"machine_type": "Duo", "visit_count": 1, "weeks": [{"week": 3, "quantity": 1, "unit": "g", "visit_count": 1}]},
        {"machine_type": "Solo", "visit_count": 1, "weeks": [{"week": 3, "quantity": 5, "unit": "g", "visit_count": 1}]},
        {"machine_type": "Duo", "visit_count": 1, "weeks": [{"week": 3, "quantity": 2, "unit": "g", "visit_count": 1}]}])"),
                                              std::nullopt, kTexts);
    // W3 adds 2 for Duo and 5 for Solo, which makes 7; the second Duo row does not bring in
    // another 2. These machine types have no quantity or unit of their own, so their row totals
    // read "0 -" even though their week has figures.
    EXPECT_EQ(gridTexts(twins),
              (std::vector<std::string>{"|W3|Total|Visits", "Duo|2 g|0 -|1", "Solo|5 g|0 -|1",
                                        "Duo|2 g|0 -|1", "Total|7 g|2 kg|9"}));

    // No week at all: no grid.
    EXPECT_TRUE(buildTypeWeekGrid(itemOf(R"([{"machine_type": "A"}])"), std::nullopt, kTexts).rows.empty());
    // An item without machine types ends the same way as one whose types have no weeks: not even
    // the header or the totals row is built.
    EXPECT_TRUE(buildTypeWeekGrid(itemOf("[]"), std::nullopt, kTexts).rows.empty());
    // A week whose figures add up to no visit shows an empty total.
    const GridTable noVisits = buildTypeWeekGrid(
        itemOf(
            R"([{"machine_type": "A", "weeks": [{"week": 2, "quantity": 5, "unit": "g", "visit_count": 0}]}])"),
        std::nullopt, kTexts);
    // The week holds 5 g but 0 visits, so its total is blank; the item's own 2 kg and 9 visits
    // still end the row.
    EXPECT_EQ(gridTexts(noVisits).back(), "Total||2 kg|9");
}

TEST(MachinesDrillDown, HeadingChipsAndCards) {
    const ItemMachineBreakdown item = itemOf(R"([
        {"machine_type": "Espresso 2", "weeks": [
            {"week": 14, "quantity": 1500, "unit": "g", "visit_count": 12,
             "stats": {"threshold_elevated": 800, "threshold_critical": 1200},
             "machines": [
                {"serial_number": "SN-1", "client_name": "Hôtel", "location_name": "Hall", "quantity": 900,
                 "unit": "g", "visit_count": 3, "status": "critical"},
                {"serial_number": "SN-2", "quantity": 2, "unit": "kg", "visit_count": 1}]},
            {"week": 15, "quantity": 1, "unit": "g", "visit_count": 1, "stats": {"threshold_elevated": 0,
             "threshold_critical": 5}, "machines": []},
            {"week": 16, "quantity": 1, "unit": "g", "visit_count": 1}]}])");

    const auto drill = buildMachinesDrillDown(item, {QStringLiteral("Espresso 2"), 14},
                                              {QStringLiteral("S"), QStringLiteral("visites")});
    ASSERT_TRUE(drill.has_value());
    EXPECT_EQ(drill->title, QStringLiteral("Espresso 2 · S14"));
    // The heading uses the week's own 1500 g and 12 visits; the machines' 3 and 1 visits would
    // make 4. The count of 2 is the length of the machine list.
    EXPECT_EQ(drill->details, QStringLiteral("1.5 kg · 2 mach. · 12 visites"));
    ASSERT_TRUE(drill->chips.has_value());
    EXPECT_EQ(drill->chips->elevated.text, QStringLiteral("● ≥ 800 g/vis"));
    EXPECT_EQ(drill->chips->critical.text, QStringLiteral("●● ≥ 1.2 kg/vis"));
    ASSERT_EQ(drill->machines.size(), 2u);
    // A card opened from a machine type is titled by the serial number alone, since the type
    // already stands in the heading.
    EXPECT_EQ(drill->machines[0],
              (MachineCard{"SN-1", "Hôtel · Hall", "900 g", "3 vis", buildStatusDots(u"critical")}));
    EXPECT_EQ(drill->machines[1], (MachineCard{"SN-2", " · ", "2 kg", "1 vis", {}}))
        << "a machine without client and site shows the separator alone";

    // Week 15 is present with an empty machine list, so the drill-down opens with 0 machines. Its
    // critical threshold of 5 brings no chips as long as the elevated one is 0.
    const auto empty = buildMachinesDrillDown(item, {QStringLiteral("Espresso 2"), 15},
                                              {QStringLiteral("W"), QStringLiteral("visits")});
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->details, QStringLiteral("1 g · 0 mach. · 1 visits"));
    EXPECT_FALSE(empty->chips.has_value()) << "no chips when the elevated threshold is 0";
    EXPECT_FALSE(
        buildMachinesDrillDown(item, {QStringLiteral("Espresso 2"), 16}, {"W", "visits"})->chips.has_value())
        << "nor without statistics";

    // A type or a week that the item does not have gives no drill-down at all, unlike a known week
    // without machines.
    EXPECT_FALSE(buildMachinesDrillDown(item, {QStringLiteral("Filtre"), 14}, {"W", "visits"}).has_value());
    EXPECT_FALSE(
        buildMachinesDrillDown(item, {QStringLiteral("Espresso 2"), 99}, {"W", "visits"}).has_value());
}

TEST(MachinesDrillDown, TwinMachineTypesOpenTheFigureThatWasClicked) {
    const ItemMachineBreakdown item = itemOf(R"([
        {"machine_type": "Duo", "weeks": [{"week": 3, "quantity": 1, "unit": "g", "visit_count": 1,
                                           "machines": [{"serial_number": "SN-early"}]},
                                          {"week": 4, "quantity": 4, "unit": "g", "visit_count": 4}]},
        {"machine_type": "Duo", "weeks": [{"week": 3, "quantity": 2, "unit": "g", "visit_count": 2,
                                           "machines": [{"serial_number": "SN-late"}]}]}])");
    const GridTable grid = buildTypeWeekGrid(item, std::nullopt, kTexts);
    // Row 1 belongs to the first Duo, yet W3 shows the 2 g of the second. W4 shows 4 g from the
    // first, the only one with that week. The later entry therefore wins week by week and does not
    // replace the earlier twin as a whole.
    ASSERT_EQ(gridTexts(grid)[1], "Duo|2 g|4 g|0 -|0") << "the figure shown for W3 is the later entry's";

    const auto week3 = buildMachinesDrillDown(item, {QStringLiteral("Duo"), 3}, {"W", "visits"});
    ASSERT_TRUE(week3.has_value());
    EXPECT_EQ(week3->details, QStringLiteral("2 g · 1 mach. · 2 visits"));
    ASSERT_EQ(week3->machines.size(), 1u);
    // The card shows that the machines come from the same entry as the 2 g in the heading;
    // SN-early belongs to the 1 g figure, which the grid does not show.
    EXPECT_EQ(week3->machines[0].title, QStringLiteral("SN-late"));

    const auto week4 = buildMachinesDrillDown(item, {QStringLiteral("Duo"), 4}, {"W", "visits"});
    ASSERT_TRUE(week4.has_value()) << "a week that only the earlier twin has";
    EXPECT_EQ(week4->details, QStringLiteral("4 g · 0 mach. · 4 visits"));
}

}  // namespace
