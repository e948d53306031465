/*
 * Drives the monthly breakdown by machine type with a served JSON answer and checks what the view
 * then exposes: summary, grid, drill-down, content state and export. Each test registers an
 * answer, opens the view on March 2025 and waits until it is shown before acting. An ingredient
 * has to be selected before there is a grid, and a cell is then chosen by its row and column in
 * that grid, where row 0 is the header and column 0 holds the names. The choices nest: selecting
 * an ingredient or changing the month drops the chosen cell.
 */
#include "features/consumption/controllers/machine_type_state.h"

#include "analysis_state_test_base.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

const std::string kPath = "/api/results/monthly-breakdown-by-machine-type";

// Weeks 10 and 11 become grid columns 1 and 2. Filtre has W10 alone, which leaves cell (2, 2)
// empty. Espresso's W11 has an empty machine list, so its drill-down opens without cards. Thé has
// no unit, no visits and no machine types, which exercises the summary's fallbacks.
const std::string kMonth = R"({"year": 2025, "month": 3, "items": [
    {"item_name": "Café", "quantity": 1500, "unit": "g", "visit_count": 6, "status": "elevated", "machine_types": [
        {"machine_type": "Espresso", "quantity": 1500, "unit": "g", "visit_count": 6, "weeks": [
            {"week": 10, "quantity": 700, "unit": "g", "visit_count": 3, "machines": [{"serial_number": "SN-1"}]},
            {"week": 11, "quantity": 800, "unit": "g", "visit_count": 3, "machines": []}]},
        {"machine_type": "Filtre", "weeks": [{"week": 10, "quantity": 1, "unit": "g", "visit_count": 1}]}]},
    {"item_name": "Thé", "quantity": 1, "machine_types": []}]})";

class MachineTypeStateTest : public AnalysisStateTestBase {
protected:
    // The answer is registered before the view exists, so the view's first request already finds
    // it. Waiting until the view is shown lets callers read its state at once, for a failure as
    // well as for data. The caller owns the view.
    std::unique_ptr<MachineTypeState> openLoaded(int status, const std::string& body) {
        server.answer(kPath, {status, std::string("application/json"), body, {}, {}});
        auto view = openView<MachineTypeState>(2025, 3);
        waitUntilShown(*view);
        return view;
    }
};

TEST_F(MachineTypeStateTest, ACellOpensClosesAndSwitchesTheDrillDown) {
    auto view = openLoaded(200, kMonth);
    view->select(QStringLiteral("Café"));
    // 1500 g over 6 visits is 250 g, or 0.25 kg, shown with one decimal as 0.3 kg.
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("6 visits · avg/vis 0.3 kg · 2 types"));
    EXPECT_EQ(view->summaryMarkerCount(), 1);
    ASSERT_TRUE(view->hasGrid());
    EXPECT_FALSE(view->hasDrillDown());

    view->chooseCell(1, 1);  // Espresso, W10
    EXPECT_TRUE(view->hasDrillDown());
    EXPECT_EQ(view->drillDownTitle(), QStringLiteral("Espresso · W10"));
    EXPECT_EQ(view->machines()->rowCount(), 1);
    EXPECT_TRUE(view->grid()->data(view->grid()->index(1, 0), GridModel::HighlightedRole).toBool());

    // Another cell replaces the open drill-down without closing it first; W11 has no machines, yet
    // the drill-down stays open with its title.
    view->chooseCell(1, 2);  // the same row, W11
    EXPECT_EQ(view->drillDownTitle(), QStringLiteral("Espresso · W11"));
    EXPECT_EQ(view->machines()->rowCount(), 0);

    view->chooseCell(1, 2);  // the same cell again
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_FALSE(view->grid()->data(view->grid()->index(1, 0), GridModel::HighlightedRole).toBool());

    view->chooseCell(2, 2);  // Filtre has no W11: nothing to choose
    EXPECT_FALSE(view->hasDrillDown());
}

TEST_F(MachineTypeStateTest, ChoosingAnIngredientOrAMonthClearsTheCell) {
    auto view = openLoaded(200, kMonth);
    view->select(QStringLiteral("Café"));
    view->chooseCell(1, 1);
    view->select(QStringLiteral("Café"));
    EXPECT_FALSE(view->hasDrillDown()) << "the same ingredient again clears the cell, keeps the ingredient";
    EXPECT_EQ(view->selectedItem(), QStringLiteral("Café"));

    view->chooseCell(1, 1);
    view->select(QStringLiteral("Thé"));
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_FALSE(view->hasGrid()) << "no machine type: no grid";
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("0 visits · avg/vis 0 - · 0 type"));

    view->select(QStringLiteral("Café"));
    view->chooseCell(1, 1);
    view->setMonth(4);
    // The choices must be gone while the new month is still loading, not just once its answer is
    // in. The wait allows for a load that starts after setMonth has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->load()->isLoading(); }, 2000));
    EXPECT_TRUE(view->selectedItem().isEmpty());
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_FALSE(view->hasGrid());
}

TEST_F(MachineTypeStateTest, StatesOfTheContent) {
    // Content state and export are checked separately because one does not follow from the other:
    // an empty month and a 404 are both NoData, but only the empty month can be exported.
    struct Case {
        const char* name;
        int status;
        std::string body;
        AnalysisViewState::ContentState state;
        bool canExport;
    };
    const std::vector<Case> cases = {
        {"a month with items", 200, kMonth, AnalysisViewState::ContentState::Data, true},
        {"a month without items can be exported", 200, R"({"year": 2025, "month": 3, "items": []})",
         AnalysisViewState::ContentState::NoData, true},
        {"404 is no data, with nothing to export", 404, R"({"error": "none"})",
         AnalysisViewState::ContentState::NoData, false},
        {"any other failure is shown by the connection page", 500, R"({"error": "Boom"})",
         AnalysisViewState::ContentState::ConnectionError, false},
        {"so is a malformed document", 200, R"({"items": 3})",
         AnalysisViewState::ContentState::ConnectionError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = openLoaded(c.status, c.body);
        EXPECT_EQ(view->contentState(), c.state);
        EXPECT_EQ(view->canExport(), c.canExport);
    }
}

}  // namespace
