/*
 * Checks the table that has one row per key and one column per week, built from figures that are
 * already text. The rows, the week numbers, the totals and an optional chosen cell go into
 * buildWeekGrid, which adds a header and a totals row and gives the cells their colour, weight and
 * clickability. The figures are made up, so the tests judge layout and style and no arithmetic.
 * gridTexts compares the wording of a whole grid, while drawn reduces one cell to the four
 * properties that matter on screen.
 */
#include "features/consumption/grids/week_grid.h"

#include "grid_texts.h"

#include <gtest/gtest.h>

namespace {

const AnalysisGridTexts kTexts{"W", "Total", "Visits"};

// The figures stand in the order of the week list, with nullopt for a week without one. "T" and
// "V" are the row's total and visits and come out in the last two columns.
WeekGridRow rowOf(const char* key, const char* label, std::vector<std::optional<WeekFigure>> figures,
                  StatusLevel level = StatusLevel::normal) {
    return {QString::fromUtf8(key), QString::fromUtf8(label), level, std::move(figures), "T", "V"};
}

// Returns an optional so that it can stand next to std::nullopt in one braced list.
std::optional<WeekFigure> figure(const char* text, const char* status = "normal") {
    return WeekFigure{QString::fromUtf8(text), QString::fromUtf8(status)};
}

// How one drawn cell reads: its text, whether it can be clicked, its colour and weight.
struct DrawnCell {
    std::string text;
    bool clickable;
    GridStyle::FigureColor role;
    int weight;
    bool operator==(const DrawnCell&) const = default;
};

DrawnCell drawn(const GridCell& cell) {
    return {cell.text.toStdString(), cell.clickable, cell.colorRole, cell.fontWeight};
}

// GoogleTest prints a failed comparison through this operator. It finds it by the argument's type,
// so the operator has to stay in the namespace of DrawnCell.
std::ostream& operator<<(std::ostream& out, const DrawnCell& cell) {
    return out << '"' << cell.text << "\" clickable=" << cell.clickable
               << " role=" << static_cast<int>(cell.role) << " weight=" << cell.weight;
}

TEST(WeekGrid, LaysOutHeaderRowsAndTotals) {
    const std::vector<std::int64_t> weeks{10, 11};
    // The totals argument holds one text per week, then the month's total and its visits. Alpha
    // has no figure for week 11, and its cell comes out blank.
    const GridTable grid =
        buildWeekGrid(weeks,
                      {rowOf("a", "Alpha", {figure("1 g"), std::nullopt}, StatusLevel::critical),
                       rowOf("b", "Beta", {figure("2 g", "elevated"), figure("3 g", "critical")})},
                      {{"W10 sum", ""}, "month", "visits"}, std::nullopt, kTexts);

    EXPECT_EQ(gridTexts(grid), (std::vector<std::string>{"|W10|W11|Total|Visits", "Alpha|1 g||T|V",
                                                         "Beta|2 g|3 g|T|V", "Total|W10 sum||month|visits"}));
    // The label column takes 100 here and each of the other four columns 70.
    EXPECT_EQ(grid.minimumWidth, 100 + 70 * 4);
    EXPECT_EQ(grid.weeks, weeks);
    EXPECT_EQ(grid.rows.front().shade, GridStyle::RowShade::Header);
    EXPECT_EQ(grid.rows.back().shade, GridStyle::RowShade::Total);
    EXPECT_EQ(grid.rows[1].key, QStringLiteral("a"));
    EXPECT_EQ(grid.rows[1].cells[0].marker, buildStatusDots(u"critical")) << "the row's level as its marker";
    // Beta's own level is normal, so its label has no dots even though its figures are elevated
    // and critical: the marker follows the row and not its cells.
    EXPECT_EQ(grid.rows[2].cells[0].marker.count, 0);

    using R = GridStyle::FigureColor;
    // Row and column count the header row and the label column, so (1, 1) is Alpha in W10.
    struct Case {
        const char* name;
        std::size_t row;
        std::size_t column;
        DrawnCell expected;
    };
    const Case cases[] = {
        {"a header is bold", 0, 1, {"W10", false, R::DefaultText, 700}},
        {"a label is semi-bold and not clickable", 1, 0, {"Alpha", false, R::DefaultText, 600}},
        {"a normal figure", 1, 1, {"1 g", true, R::DefaultText, 400}},
        {"no figure: empty, nothing to click", 1, 2, {"", false, R::DefaultText, 400}},
        {"an elevated figure", 2, 1, {"2 g", true, R::Elevated, 600}},
        {"a critical figure", 2, 2, {"3 g", true, R::Critical, 600}},
        {"a row's own total", 2, 3, {"T", false, R::DefaultText, 600}},
        {"the totals row is bold", 3, 1, {"W10 sum", false, R::DefaultText, 700}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawn(grid.rows[c.row].cells[c.column]), c.expected) << c.name;
    }
}

TEST(WeekGrid, TheChosenCellAndItsRows) {
    const std::vector<std::int64_t> weeks{10, 11};
    // Two rows share the key "a", as twin machine types do.
    const std::vector<WeekGridRow> rows{rowOf("a", "A1", {figure("1 g", "critical"), figure("2 g")}),
                                        rowOf("b", "B", {figure("3 g"), figure("4 g")}),
                                        rowOf("a", "A2", {figure("1 g", "critical"), std::nullopt})};
    // The chosen cell is named by row key and week number, not by position. That is why one choice
    // can reach both "a" rows.
    const GridTable grid = buildWeekGrid(weeks, rows, {{"", ""}, "", ""}, ChosenCell{"a", 10}, kTexts);

    EXPECT_TRUE(grid.rows[1].highlighted);
    EXPECT_FALSE(grid.rows[2].highlighted);
    EXPECT_TRUE(grid.rows[3].highlighted) << "rows sharing the key are chosen together";
    EXPECT_FALSE(grid.rows[0].highlighted || grid.rows[4].highlighted) << "header and totals never are";
    // Unchosen, this critical figure would have the Critical colour and weight 600; being chosen
    // overrides both.
    EXPECT_EQ(drawn(grid.rows[1].cells[1]), (DrawnCell{"1 g", true, GridStyle::FigureColor::Primary, 700}))
        << "the chosen figure is primary and bold, its status aside";
    EXPECT_EQ(drawn(grid.rows[1].cells[2]),
              (DrawnCell{"2 g", true, GridStyle::FigureColor::DefaultText, 400}))
        << "another week of the chosen row";
    EXPECT_EQ(drawn(grid.rows[2].cells[1]),
              (DrawnCell{"3 g", true, GridStyle::FigureColor::DefaultText, 400}))
        << "the chosen week in another row";

    // Without weeks even the header and the totals row are left out, although three rows are
    // passed in.
    EXPECT_TRUE(buildWeekGrid({}, rows, {}, std::nullopt, kTexts).rows.empty()) << "no week, no grid";
}

}  // namespace
