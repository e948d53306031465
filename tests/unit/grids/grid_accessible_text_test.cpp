/*
 * Checks the text that GridModel gives for each cell to be read aloud, in English and French. One
 * fixed table mixes levels, chosen and clickable cells, an empty cell and totals; the model is
 * filled once, then the same cells are asked for in both languages, through the method and through
 * the data role. The language belongs to a shared instance, so the test has to leave it in a known
 * state.
 */
#include "features/consumption/grids/grid_model.h"
#include "l10n/language_manager.h"

#include <gtest/gtest.h>

namespace {

GridCell cell(const char* text, GridStyle::FigureColor role = GridStyle::FigureColor::DefaultText,
              bool clickable = false) {
    GridCell c;
    c.text = QString::fromUtf8(text);
    c.colorRole = role;
    c.clickable = clickable;
    return c;
}

// A heading, an operator whose first week is critical and whose second is chosen, an empty cell,
// and the totals.
GridTable table() {
    GridCell label = cell("OP-B");
    // The label keeps the default colour role: of its own fields, only the marker carries the
    // level spoken in "OP-B, critical".
    label.marker = buildStatusDots(StatusLevel::critical);
    GridTable t;
    t.rows.push_back(
        {{cell(""), cell("W10"), cell("W11"), cell("W12")}, GridStyle::RowShade::Header, false, {}});
    t.rows.push_back({{label, cell("700 g", GridStyle::FigureColor::Critical, true),
                       cell("800 g", GridStyle::FigureColor::Primary, true), cell("")},
                      GridStyle::RowShade::None,
                      true,
                      QStringLiteral("b")});
    t.rows.push_back({{cell("OP-A"), cell("1 g", GridStyle::FigureColor::Elevated, true),
                       cell("2 g", GridStyle::FigureColor::DefaultText, true),
                       cell("3 g", GridStyle::FigureColor::DefaultText, true)},
                      GridStyle::RowShade::None,
                      false,
                      QStringLiteral("a")});
    t.rows.push_back(
        {{cell("Total"), cell("701 g"), cell("802 g"), cell("3 g")}, GridStyle::RowShade::Total, false, {}});
    return t;
}

TEST(GridAccessibleText, SaysRowColumnFigureStatusAndWhetherItCanBeChosen) {
    GridModel model;
    model.setTable(table());
    struct Case {
        int row;
        int column;
        const char* english;
        const char* french;
    };
    // Row 1, column 1 reads: label "OP-B", heading "W10" from row 0, the figure, "critical" from
    // its colour role, then "can be chosen" because it is clickable. Column 2 is clickable too,
    // but its Primary role makes it "chosen" instead.
    const Case cases[] = {
        {0, 1, "W10", "W10"},
        {1, 0, "OP-B, critical", "OP-B, critique"},
        {1, 1, "OP-B, W10, 700 g, critical, can be chosen", "OP-B, W10, 700 g, critique, peut être choisi"},
        {1, 2, "OP-B, W11, 800 g, chosen", "OP-B, W11, 800 g, choisi"},
        {1, 3, "OP-B, W12, no figure", "OP-B, W12, aucun chiffre"},
        {2, 1, "OP-A, W10, 1 g, elevated, can be chosen", "OP-A, W10, 1 g, élevé, peut être choisi"},
        {2, 3, "OP-A, W12, 3 g, can be chosen", "OP-A, W12, 3 g, peut être choisi"},
        {3, 2, "Total, W11, 802 g", "Total, W11, 802 g"},
    };
    for (const char* language : {"en", "fr"}) {
        // The table is not set again after this, so the texts must follow the current language and
        // not the one in force when the model was filled.
        LanguageManager::instance().setPreferredLanguages({QString::fromUtf8(language)});
        const bool french = QByteArray(language) == "fr";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(c.row) + "," +
                         std::to_string(c.column));
            const QString expected = QString::fromUtf8(french ? c.french : c.english);
            EXPECT_EQ(model.accessibleText(c.row, c.column), expected);
            EXPECT_EQ(model.data(model.index(c.row, c.column), GridModel::AccessibleTextRole).toString(),
                      expected);
        }
    }
    // Without this, later tests in the same process would start in French.
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en")});
    EXPECT_EQ(model.accessibleText(9, 0), QString()) << "outside the grid";
    EXPECT_EQ(model.accessibleText(0, 9), QString());
}

}  // namespace
