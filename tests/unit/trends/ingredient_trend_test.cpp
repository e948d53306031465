// The trend of the selected ingredient in the analysis views, against a loopback back office that
// counts the monthly breakdowns it is asked for.

#include "features/consumption/views/consumption_overview_view.h"
#include "features/consumption/views/machine_type_view.h"
#include "services/month_source.h"

#include "../consumption/analysis_state_test_base.h"

#include <gtest/gtest.h>

#include <regex>

#include <QTest>

namespace {

using BarState = TrendBar::State;

const std::string kMonthlyPath = "/api/results/monthly-breakdown";

// Answers are registered and requests looked up under this exact string, so the parameter order
// and the unpadded month (month=3, not month=03) have to match the requests sent.
std::string monthlyTarget(int year, int month) {
    return kMonthlyPath + "?year=" + std::to_string(year) + "&month=" + std::to_string(month);
}

// A month's document with the given grams of Lait, Café and Thé (each listed when above 0).
std::string monthlyDocument(double lait, double cafe, double the) {
    std::string totals;
    for (const auto& [name, grams] :
         {std::pair("Lait", lait), std::pair("Café", cafe), std::pair("Thé", the)}) {
        if (grams > 0) {
            // The comma goes in front of every entry but the first. std::to_string writes six
            // decimals, so 0.9 becomes 0.900000, the text that the kilogram case further down
            // searches for and replaces.
            totals += std::string(totals.empty() ? "" : ",") + R"({"item_name": ")" + name +
                      R"(", "quantity": )" + std::to_string(grams) + R"(, "unit": "g", "visit_count": 3})";
        }
    }
    // The same totals serve the month and its only week, so the two agree. Year, month and week
    // are fixed whichever month is answered; the documents differ only in the ingredients listed
    // and their grams.
    return R"({"year": 2025, "month": 3, "totals": [)" + totals + R"(], "weeks": [{"week": 10, "totals": [)" +
           totals + R"(], "days": []}]})";
}

const std::string kMachineTypeMonth = R"({"year": 2025, "month": 3, "items": [
    {"item_name": "Lait", "quantity": 1200, "unit": "g", "visit_count": 3, "status": "normal", "machine_types": [
        {"machine_type": "Espresso", "quantity": 1200, "unit": "g", "visit_count": 3, "weeks": [
            {"week": 10, "quantity": 1200, "unit": "g", "visit_count": 3, "machines": []}]}]}]})";

// The twelve months of March 2025's chart, oldest first.
const std::pair<int, int> kChartMonths[] = {{2024, 4},  {2024, 5}, {2024, 6},  {2024, 7},
                                            {2024, 8},  {2024, 9}, {2024, 10}, {2024, 11},
                                            {2024, 12}, {2025, 1}, {2025, 2},  {2025, 3}};

// Adds to the base fixture a full year of monthly documents and the means to watch the chart fill.
// Requests are counted at the server, while the cache tells how many are still under way.
class IngredientTrendTest : public AnalysisStateTestBase {
protected:
    void SetUp() override {
        AnalysisStateTestBase::SetUp();
        cache = months.get();
        answerChartMonths();
        server.answer("/api/results/monthly-breakdown-by-machine-type",
                      {200, std::string("application/json"), kMachineTypeMonth, {}, {}});
    }

    // Lait: 1200 g in March 2025, 900 g in February, 100 g in the months before; Café new in March.
    void answerChartMonths(const std::shared_ptr<AnswerGate>& gate = nullptr) {
        // All twelve answers share the one gate, so a single release() lets them go together.
        // Answering a target again replaces its earlier answer, which lets a test hold the whole
        // year and then free or change single months.
        for (const auto& [year, month] : kChartMonths) {
            const bool march = year == 2025 && month == 3;
            const bool february = year == 2025 && month == 2;
            answerMonth(year, month, 200,
                        monthlyDocument(march      ? 1200
                                        : february ? 900
                                                   : 100,
                                        march ? 50 : 0, 10),
                        gate);
        }
    }
    void answerMonth(int year, int month, int status, const std::string& body,
                     const std::shared_ptr<AnswerGate>& gate = nullptr) {
        server.answer(monthlyTarget(year, month),
                      {status, std::string("application/json"), body, {}, {}, gate});
    }

    std::map<std::string, int> monthlyRequests() const { return server.targetCounts(kMonthlyPath); }
    int monthlyRequestCount() const { return server.count(kMonthlyPath); }

    template <typename State>
    std::unique_ptr<State> openShown() {
        // The view is handed out only once its own month is shown, so a test's select() acts on
        // loaded data.
        auto view = openView<State>(2025, 3);
        waitUntilShown(*view);
        return view;
    }

    static std::vector<BarState> barStates(AnalysisViewState& view) {
        std::vector<BarState> states;
        for (const TrendBar& bar : view.trend()->chart()->bars()) {
            states.push_back(bar.state);
        }
        return states;
    }
    static bool chartSettled(AnalysisViewState& view) {
        const std::vector<BarState> states = barStates(view);
        // The size check matters: none_of is true for an empty range, so a chart without bars
        // would otherwise pass as settled.
        return states.size() == 12 &&
               std::none_of(states.begin(), states.end(), [](BarState s) { return s == BarState::loading; });
    }
    static std::string describe(AnalysisViewState& view) {
        std::string text;
        for (const TrendBar& bar : view.trend()->chart()->bars()) {
            text += std::to_string(bar.year) + "-" + std::to_string(bar.month) + ":" +
                    std::to_string(static_cast<int>(bar.state)) + " ";
        }
        return text;
    }
    static void waitForChart(AnalysisViewState& view) {
        // qWaitFor runs the event loop, which the replies need in order to arrive. A timeout ends
        // this helper but not the calling test, and describe() then prints each bar's month and
        // state number.
        ASSERT_TRUE(QTest::qWaitFor([&] { return chartSettled(view); }, 5000)) << describe(view);
    }

    // Not owned: months in the base fixture keeps the object alive.
    MonthSource* cache = nullptr;
};

TEST_F(IngredientTrendTest, ThreeIngredientsOfAMonthTakeTwelveRequestsAtMostFourAtATime) {
    const auto held = std::make_shared<AnswerGate>();
    answerChartMonths(held);
    // March is answered again without the gate; held like the rest, it would keep openShown from
    // finishing.
    answerMonth(2025, 3, 200, monthlyDocument(1200, 50, 10));
    auto view = openShown<ConsumptionOverviewState>();
    EXPECT_EQ(monthlyRequestCount(), 1) << "the view's own month, and no chart before a selection";

    view->select(QStringLiteral("Lait"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monthlyRequestCount() >= 5; }, 2000));
    // While the four are held, nothing else can have been sent: the cache waits for an answer first.
    EXPECT_EQ(cache->inFlight(), MonthSource::kMaxInFlight);
    EXPECT_EQ(monthlyRequestCount(), 5) << "four of the chart's months under way, the others wait";
    held->release();

    // The ingredient changes while months are still loading. One document lists all three
    // ingredients, so the switches must reuse the months known or under way instead of asking
    // again.
    view->select(QStringLiteral("Café"));
    view->select(QStringLiteral("Thé"));
    waitForChart(*view);
    view->select(QStringLiteral("Lait"));
    waitForChart(*view);

    const std::map<std::string, int> requests = monthlyRequests();
    // Eleven further chart months plus the view's own March, which the chart must not fetch a
    // second time.
    EXPECT_EQ(requests.size(), 12u);
    for (const auto& [target, count] : requests) {
        EXPECT_EQ(count, 1) << target;
    }
    EXPECT_EQ(barStates(*view), std::vector<BarState>(12, BarState::value));
    // March against February: (1200 - 900) / 900 is 33.3 %, a difference of 300 g.
    EXPECT_EQ(view->trend()->percentText(), QStringLiteral("+33.3 %"));
    EXPECT_EQ(view->trend()->differenceText(), QStringLiteral("+300 g"));
    EXPECT_EQ(view->trend()->comparedWith(), QStringLiteral("vs February 2025"));
}

TEST_F(IngredientTrendTest, ASecondViewShowsItsChartWithoutNewRequests) {
    auto overview = openShown<ConsumptionOverviewState>();
    overview->select(QStringLiteral("Lait"));
    waitForChart(*overview);
    const int before = monthlyRequestCount();
    ASSERT_EQ(before, 12);

    auto machineTypes = openShown<MachineTypeState>();
    machineTypes->select(QStringLiteral("Lait"));
    // Checked straight after select(), with no waiting in between, so the bars have to come from
    // the cache at once.
    EXPECT_TRUE(chartSettled(*machineTypes)) << "every month is already known";
    EXPECT_EQ(machineTypes->trend()->chart()->bars(), overview->trend()->chart()->bars());
    EXPECT_EQ(machineTypes->trend()->percentText(), QStringLiteral("+33.3 %"));
    EXPECT_EQ(cache->inFlight(), 0) << "and none is asked for";
    EXPECT_EQ(monthlyRequestCount(), before);
}

TEST_F(IngredientTrendTest, RefreshFetchesTheViewsOwnMonthAgainAndNoOther) {
    auto view = openShown<MachineTypeState>();
    view->select(QStringLiteral("Lait"));
    waitForChart(*view);
    // Only the monthly path is counted; the machine type document this view loads for itself is
    // not among the twelve.
    ASSERT_EQ(monthlyRequestCount(), 12);

    // March's figure changed in the back office meanwhile.
    answerMonth(2025, 3, 200, monthlyDocument(1800, 0, 10));
    view->requestRefresh();
    waitUntilShown(*view);
    view->select(QStringLiteral("Lait"));
    waitForChart(*view);

    const std::map<std::string, int> requests = monthlyRequests();
    EXPECT_EQ(monthlyRequestCount(), 13);
    EXPECT_EQ(requests.at(monthlyTarget(2025, 3)), 2);
    // (1800 - 900) / 900 is 100 %; with the old March figure it would still read +33.3 %.
    EXPECT_EQ(view->trend()->percentText(), QStringLiteral("+100 %"));
}

TEST_F(IngredientTrendTest, AFailedMonthMarksItsOwnBarOnly) {
    struct Case {
        const char* name;
        int status;
        BarState bar;
    };
    const Case cases[] = {
        {"404 is a gap", 404, BarState::gap},
        {"500 warns", 500, BarState::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the cache, since months known from the previous case would be shown without a
        // request and the new answer would not be seen.
        cache->endSession(false);
        answerMonth(2024, 6, c.status, R"({"error": "x"})");
        auto view = openShown<ConsumptionOverviewState>();
        view->select(QStringLiteral("Lait"));
        waitForChart(*view);
        std::vector<BarState> expected(12, BarState::value);
        // Index 2 is June 2024, after April and May. The change line compares only March with
        // February, so it stays the same.
        expected[2] = c.bar;
        EXPECT_EQ(barStates(*view), expected);
        EXPECT_EQ(view->trend()->percentText(), QStringLiteral("+33.3 %"));
    }
}

TEST_F(IngredientTrendTest, TheChangeLineWaitsForTheMonthBeforeAndSaysNewWithoutIt) {
    struct Case {
        const char* name;
        int status;
        std::string february;
        bool hasChange;
        const char* percent;
    };
    // A 404 or a month without Lait is a known absence, so Lait counts as new. A 500 leaves
    // February unknown, and then no change may be claimed. In the last case 0.9 kg is 900 g,
    // giving (1200 - 900) / 900 again.
    const Case cases[] = {
        {"February has no data", 404, R"({"error": "No data"})", true, "new this month"},
        {"February lacks Lait", 200, monthlyDocument(0, 5, 5), true, "new this month"},
        {"February failed: nothing to compare with", 500, R"({"error": "Boom"})", false, ""},
        {"February in grams", 200, monthlyDocument(900, 5, 5), true, "+33.3 %"},
        {"February in kilograms: compared in March's grams", 200,
         std::regex_replace(monthlyDocument(0.9, 5, 5), std::regex(R"("quantity": 0\.900000, "unit": "g")"),
                            R"("quantity": 0.9, "unit": "kg")"),
         true, "+33.3 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache->endSession(false);
        answerMonth(2025, 2, c.status, c.february);
        auto view = openShown<ConsumptionOverviewState>();
        view->select(QStringLiteral("Lait"));
        waitForChart(*view);
        EXPECT_EQ(view->trend()->hasChange(), c.hasChange);
        EXPECT_EQ(view->trend()->percentText(), QString::fromUtf8(c.percent));
    }
}

TEST_F(IngredientTrendTest, AMonthChangeOrAClosedViewLeavesTheWaitingMonthsUnasked) {
    const auto marchChart = std::make_shared<AnswerGate>();
    answerChartMonths(marchChart);
    answerMonth(2025, 3, 200, monthlyDocument(1200, 50, 10));
    // April has to load while March's chart is still held, so its own document gets no gate.
    answerMonth(2025, 4, 200, monthlyDocument(100, 0, 10));
    auto view = openShown<ConsumptionOverviewState>();
    view->select(QStringLiteral("Lait"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache->inFlight() == MonthSource::kMaxInFlight; }, 2000));
    view->chosenMonth()->choose(view->period().year, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->hasSelection(); }, 2000)) << "April's load began";
    waitUntilShown(*view);
    marchChart->release();
    view->select(QStringLiteral("Lait"));
    waitForChart(*view);
    // April's chart runs from May 2024 to April 2025, so April 2024 could only have been asked for
    // by March's chart.
    EXPECT_EQ(monthlyRequests().count(monthlyTarget(2024, 4)), 0u)
        << "the oldest month of March's chart was still waiting when April came";
    EXPECT_EQ(view->trend()->chart()->bars().back().month, 4);

    cache->endSession(false);
    const auto aprilChart = std::make_shared<AnswerGate>();
    // Gates every month of April's chart but April 2025 itself, whose ungated answer from above
    // still stands and lets the refresh finish.
    answerChartMonths(aprilChart);
    const int before = monthlyRequestCount();
    view->requestRefresh();
    waitUntilShown(*view);
    view->select(QStringLiteral("Lait"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache->inFlight() == MonthSource::kMaxInFlight; }, 2000));
    // The view goes while four requests are held and seven of its eleven other months still wait.
    // Opening the gate afterwards frees slots that no waiting month may take, which leaves 1 + 4 =
    // 5 new requests.
    view.reset();
    aprilChart->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache->inFlight() == 0; }, 5000));
    EXPECT_EQ(monthlyRequestCount() - before, 1 + MonthSource::kMaxInFlight)
        << "the view's own month and the requests already under way, none of those that waited";
}

}  // namespace
