/*
 * Drives the machine type and operator views from an HTTP answer to what they show: summary, grid,
 * chosen cell and its drill-down. A test first gives the server its answer, then opens the view,
 * waits until the month is shown, selects an ingredient and chooses cells by row and column. Those
 * positions count the grid's header row and label column, so the first figure is at (1, 1). The
 * tests also follow what clears a choice, and what happens to a download whose month is left
 * behind.
 */
#include "features/consumption/views/machine_type_view.h"
#include "features/consumption/views/operator_view.h"

#include "analysis_state_test_base.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

const std::string kMachineTypePath = "/api/results/monthly-breakdown-by-machine-type";
const std::string kOperatorPath = "/api/results/monthly-breakdown-by-operator";

// Espresso has figures in both weeks but a machine in week 10 only. Filtre has week 10 alone, and
// Thé has no machine type, which leaves it without a grid.
const std::string kMachineTypeMonth = R"({"year": 2025, "month": 3, "items": [
    {"item_name": "Café", "quantity": 1500, "unit": "g", "visit_count": 6, "status": "elevated", "machine_types": [
        {"machine_type": "Espresso", "quantity": 1500, "unit": "g", "visit_count": 6, "weeks": [
            {"week": 10, "quantity": 700, "unit": "g", "visit_count": 3, "machines": [{"serial_number": "SN-1"}]},
            {"week": 11, "quantity": 800, "unit": "g", "visit_count": 3, "machines": []}]},
        {"machine_type": "Filtre", "weeks": [{"week": 10, "quantity": 1, "unit": "g", "visit_count": 1}]}]},
    {"item_name": "Thé", "quantity": 1, "machine_types": []}]})";

// OP-B refilled Café in weeks 10 and 11, OP-A in week 10 only; Thé has a week but no operator.
const std::string kOperatorMonth = R"({"year": 2025, "month": 3, "items": [
    {"item_name": "Café", "quantity": 1500, "unit": "g", "visit_count": 6, "weeks": [
        {"week": 10, "quantity": 701, "unit": "g", "operators": [
            {"operator_id": "b", "operator_name": "OP-B", "quantity": 700, "unit": "g", "visit_count": 3,
             "machines": [{"machine_type": "Espresso", "serial_number": "SN-1"}]},
            {"operator_id": "a", "operator_name": "OP-A", "quantity": 1, "unit": "g", "visit_count": 1}]},
        {"week": 11, "quantity": 800, "unit": "g", "operators": [
            {"operator_id": "b", "operator_name": "OP-B", "quantity": 800, "unit": "g", "visit_count": 2}]}]},
    {"item_name": "Thé", "quantity": 1, "visit_count": 1, "weeks": [{"week": 10, "operators": []}]}]})";

class WeekGridViewStateTest : public AnalysisStateTestBase {
protected:
    // Sets the answer before opening the view, because opening it requests the month. It returns
    // once March 2025 is shown, so a test can select an ingredient straight away.
    template <typename State>
    std::unique_ptr<State> openLoaded(const std::string& path, int status, const std::string& body) {
        server.answer(path, {status, std::string("application/json"), body, {}, {}});
        auto view = openView<State>(2025, 3);
        waitUntilShown(*view);
        return view;
    }
};

class MachineTypeStateTest : public WeekGridViewStateTest {
protected:
    // This overload hides the base class's template of the same name, so the call inside has to
    // name the base class.
    std::unique_ptr<MachineTypeState> openLoaded(int status, const std::string& body) {
        return WeekGridViewStateTest::openLoaded<MachineTypeState>(kMachineTypePath, status, body);
    }
};

class OperatorStateTest : public WeekGridViewStateTest {
protected:
    std::unique_ptr<OperatorState> openLoaded(int status, const std::string& body) {
        return WeekGridViewStateTest::openLoaded<OperatorState>(kOperatorPath, status, body);
    }
};

// Choosing a cell opens its drill-down, choosing another moves it, and choosing the same one again
// closes it.
TEST_F(MachineTypeStateTest, ACellOpensClosesAndSwitchesTheDrillDown) {
    auto view = openLoaded(200, kMachineTypeMonth);
    view->select(QStringLiteral("Café"));
    // 1500 g over 6 visits is 250 g, or 0.25 kg, shown with one decimal as 0.3 kg.
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("6 visits · avg/vis 0.3 kg · 2 types"));
    // One dot stands for the item's status, elevated.
    EXPECT_EQ(view->summaryMarkerCount(), 1);
    ASSERT_TRUE(view->hasGrid());
    EXPECT_FALSE(view->hasDrillDown());

    view->chooseCell(1, 1);  // Espresso, W10
    EXPECT_TRUE(view->hasDrillDown());
    EXPECT_EQ(view->drillDownTitle(), QStringLiteral("Espresso · W10"));
    EXPECT_EQ(view->machines()->rowCount(), 1);
    // The highlight is read on the row's label cell: the whole row is marked, not just the chosen
    // figure.
    EXPECT_TRUE(view->grid()->data(view->grid()->index(1, 0), GridModel::HighlightedRole).toBool());

    view->chooseCell(1, 2);  // the same row, W11
    EXPECT_EQ(view->drillDownTitle(), QStringLiteral("Espresso · W11"));
    // Week 11 lists no machines, so the drill-down stays open with its title and no cards.
    EXPECT_EQ(view->machines()->rowCount(), 0);

    view->chooseCell(1, 2);  // the same cell again
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_FALSE(view->grid()->data(view->grid()->index(1, 0), GridModel::HighlightedRole).toBool());

    // An empty cell cannot open a drill-down.
    view->chooseCell(2, 2);  // Filtre has no W11: nothing to choose
    EXPECT_FALSE(view->hasDrillDown());
}

// The chips of the chosen week's thresholds reach QML as rows with typed roles: two for a week with
// thresholds, none for one without.
TEST_F(MachineTypeStateTest, TheChosenWeeksThresholdsAreTwoChipsOrNone) {
    std::string month = kMachineTypeMonth;
    // This text has to match kMachineTypeMonth to the letter: if it is not found, replace throws
    // std::out_of_range. The quantity of 700 singles out Espresso's week 10 from Filtre's.
    const std::string week10 = R"("week": 10, "quantity": 700, "unit": "g", "visit_count": 3,)";
    month.replace(month.find(week10), week10.size(),
                  week10 + R"( "stats": {"threshold_elevated": 800, "threshold_critical": 1200},)");
    auto view = openLoaded(200, month);
    view->select(QStringLiteral("Café"));
    ThresholdChipsModel& chips = *view->chips();
    // Attached while the model is empty, so it sees the rows arrive and leave again.
    QAbstractItemModelTester tester(&chips, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QHash<int, QByteArray> roles = chips.roleNames();
    // Looks a role up by its name, as QML does. A name the model does not have gives 0, which is
    // Qt::DisplayRole.
    const auto role = [&](const char* name) { return roles.key(name); };
    EXPECT_EQ(chips.rowCount(), 0) << "no week chosen";

    view->chooseCell(1, 1);  // Espresso, W10
    ASSERT_EQ(chips.rowCount(), 2);
    // 800 g stays in grams, while 1200 g is written as 1.2 kg. The elevated threshold comes first
    // with one dot, the critical one second with two.
    EXPECT_EQ(chips.data(chips.index(0), role("text")).toString(), QStringLiteral("● ≥ 800 g/vis"));
    EXPECT_EQ(chips.data(chips.index(1), role("text")).toString(), QStringLiteral("●● ≥ 1.2 kg/vis"));
    EXPECT_TRUE(chips.data(chips.index(1), role("levelColor")).value<QColor>().isValid());
    EXPECT_LT(chips.data(chips.index(1), role("background")).value<QColor>().alphaF(), 1.0f)
        << "a tint of the level";

    // Moving straight from a week with thresholds to one without has to remove both rows.
    view->chooseCell(1, 2);  // W11, without thresholds
    EXPECT_EQ(chips.rowCount(), 0);
}

TEST_F(MachineTypeStateTest, ChoosingAnIngredientOrAMonthClearsTheCell) {
    auto view = openLoaded(200, kMachineTypeMonth);
    view->select(QStringLiteral("Café"));
    view->chooseCell(1, 1);
    view->select(QStringLiteral("Café"));
    EXPECT_FALSE(view->hasDrillDown()) << "the same ingredient again clears the cell, keeps the ingredient";
    EXPECT_EQ(view->selectedItem(), QStringLiteral("Café"));

    view->chooseCell(1, 1);
    view->select(QStringLiteral("Thé"));
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_FALSE(view->hasGrid()) << "no machine type: no grid";
    // With no visits the average is 0 and not a division by zero, and the missing unit is written
    // as a dash.
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("0 visits · avg/vis 0 - · 0 type"));

    view->select(QStringLiteral("Café"));
    view->chooseCell(1, 1);
    view->chosenMonth()->choose(view->period().year, 4);
    // The checks that follow run as soon as loading has begun, so the old choice must be gone
    // before the new month arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->load()->isLoading(); }, 2000));
    EXPECT_FALSE(view->hasSelection());
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_FALSE(view->hasGrid());
}

TEST_F(OperatorStateTest, ACellOpensClosesAndSwitchesTheDrillDown) {
    auto view = openLoaded(200, kOperatorMonth);
    view->select(QStringLiteral("Café"));
    // The average is again 1500 / 6 = 250 g, shown as 0.3 kg.
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("6 visits · avg/vis 0.3 kg · 2 op."))
        << "OP-B counts once for two weeks";
    ASSERT_TRUE(view->hasGrid());

    // The answer lists OP-B before OP-A in week 10, but the grid sorts its rows by name.
    view->chooseCell(1, 1);  // OP-A, first by name, W10
    // The chosen row is known by the operator's id, not by the name shown in the title.
    EXPECT_EQ(view->chosenRow(), QStringLiteral("a"));
    EXPECT_EQ(view->drillDownTitle(), QStringLiteral("OP-A · W10"));
    EXPECT_EQ(view->drillDownDetails(), QStringLiteral("1 g · 0 mach. · 1 visits"));
    // An empty cell neither moves nor closes a drill-down that is already open.
    view->chooseCell(1, 2);  // OP-A has no W11: the choice stays
    EXPECT_EQ(view->drillDownTitle(), QStringLiteral("OP-A · W10"));

    view->chooseCell(2, 2);  // OP-B, W11: another row
    EXPECT_EQ(view->drillDownTitle(), QStringLiteral("OP-B · W11"));
    EXPECT_TRUE(view->grid()->data(view->grid()->index(2, 0), GridModel::HighlightedRole).toBool());
    EXPECT_FALSE(view->grid()->data(view->grid()->index(1, 0), GridModel::HighlightedRole).toBool());
    view->chooseCell(2, 1);  // the same row, W10
    // OP-B has a machine listed in week 10 and none in week 11, so the count also shows that the
    // cards follow the week.
    EXPECT_EQ(view->machines()->rowCount(), 1);
    EXPECT_EQ(view->machines()->data(view->machines()->index(0), MachineCardsModel::TitleRole).toString(),
              QStringLiteral("Espresso – SN-1"));
    view->chooseCell(2, 1);  // the same cell again
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_TRUE(view->chosenRow().isEmpty());
    // Row 3 follows the header and the two operators.
    view->chooseCell(3, 1);  // the totals row
    EXPECT_FALSE(view->hasDrillDown());
}

// Leaving a month while its answer is still being sent has to stop the transfer, whether another
// month is chosen or the view is destroyed.
TEST_F(OperatorStateTest, AMonthLeftBehindIsNoLongerDownloaded) {
    struct Case {
        const char* name;
        int month;  // served slowly
        bool closes;
    };
    // The two cases leave different months because they share one server. With the same month, the
    // second case's wait would be met by the first case's request.
    for (const Case c : {Case{"another month chosen", 3, false}, Case{"the view closed", 5, true}}) {
        SCOPED_TRACE(c.name);
        const std::string left = kOperatorPath + "?year=2025&month=" + std::to_string(c.month);
        // The answer to the month left behind is slow, so that there is still something to cut
        // off. April is answered normally.
        server.answer(left, slowAnswer(kOperatorMonth));
        server.answer(kOperatorPath + "?year=2025&month=4",
                      {200, std::string("application/json"), kOperatorMonth});
        auto view = openView<OperatorState>(2025, c.month);
        // Waits until the request has reached the server; leaving before that would leave no
        // transfer to cut short.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.targetCounts(kOperatorPath).count(left) > 0; }));
        if (c.closes) {
            view.reset();
        } else {
            view->chosenMonth()->choose(view->period().year, 4);
        }
        const TestHttpServer::Sent sent = sentOnceOver(left);
        EXPECT_TRUE(sent.cutShort()) << sent.bytes << " of " << sent.size << " bytes went out";
        // The view is null after the reset above. In the other case the month chosen instead must
        // still load fully.
        if (view) {
            waitUntilShown(*view);
            EXPECT_EQ(view->contentState(), MonthViewState::ContentState::Data);
        }
    }
}

TEST_F(OperatorStateTest, AnIngredientWithoutOperatorsHasNoGridAndAMonthClearsTheChoice) {
    auto view = openLoaded(200, kOperatorMonth);
    view->select(QStringLiteral("Thé"));
    // Thé has one visit and a quantity of 1 without a unit, hence an average of 1 and a dash.
    EXPECT_EQ(view->summaryDetails(), QStringLiteral("1 visits · avg/vis 1 - · 0 op."));
    EXPECT_FALSE(view->hasGrid()) << "a week without any operator shows no grid";

    view->select(QStringLiteral("Café"));
    // Row 2 is OP-B, which has a figure in week 10, so there is a drill-down for the change of
    // month to clear.
    view->chooseCell(2, 1);
    ASSERT_TRUE(view->hasDrillDown());
    view->chosenMonth()->choose(view->period().year, 4);
    // Checked from the moment loading starts, as in the machine type view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->load()->isLoading(); }, 2000));
    EXPECT_FALSE(view->hasSelection());
    EXPECT_FALSE(view->hasDrillDown());
    EXPECT_FALSE(view->hasGrid());
}

}  // namespace
