import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

// The selected ingredient's change line and twelve-month chart, in a view and in the dashboard.
TestCase {
    id: testCase

    name: "Trends"
    when: windowShown
    visible: true
    width: 1100
    height: 700

    readonly property string path: "/results/monthly-breakdown"

    // Lait at `grams`, and Café.
    function monthDocument(grams) {
        const totals = [{ item_name: "Lait", quantity: grams, unit: "g", visit_count: 12 },
                        { item_name: "Café", quantity: 400, unit: "g", visit_count: 4 }];
        return JSON.stringify({ year: 2025, month: 3, totals: totals,
                                weeks: [{ week: 10, totals: totals, days: [] }] });
    }

    Component {
        id: viewComponent

        Item {
            readonly property alias view: overview

            anchors.fill: parent

            ViewInputs {
                id: viewInputs

                chosenMonth: MonthChoice {
                    year: 2025
                    month: 3
                }
            }
            ConsumptionOverviewContent {
                id: overview

                anchors.fill: parent
                inputs: viewInputs
            }
        }
    }

    Component {
        id: dashboardComponent

        DashboardScreen { anchors.fill: parent }
    }

    function init() {
        testHooks.resetSession("k-1");
        testHooks.setLanguages(["en-US"]);
        testHooks.serveBackOffice();
        // Every month 1000 g of Lait, February 2025 900 g and March 2025 1.2 kg.
        testHooks.answerBackOffice(path, 200, monthDocument(1000));
        testHooks.answerBackOffice(path + "?year=2025&month=2", 200, monthDocument(900));
        testHooks.answerBackOffice(path + "?year=2025&month=3", 200, monthDocument(1200));
    }

    function cleanupTestCase() {
        testHooks.setLanguages(["en-US"]);
        testHooks.stopBackOffice();
    }

    // A tile, once the panel's list has laid out the month's sections.
    function tile(root, name) {
        tryVerify(() => TestUtils.findByName(root, "tile_" + name) !== null, 2000, "tile " + name);
        return TestUtils.findByName(root, "tile_" + name);
    }

    function bar(root, index) {
        return TestUtils.findByName(root, "trendBar" + index);
    }

    // A view of March 2025 with Lait selected and its chart filled in.
    function openWithLait() {
        const holder = createTemporaryObject(viewComponent, testCase);
        frameWaiter.waitForFrame(holder);
        tryVerify(() => holder.view.analysis.contentState === MonthViewState.Data, 5000);
        mouseClick(tile(holder.view, "Lait"));
        tryVerify(() => bar(holder.view, 11) !== null && bar(holder.view, 0).barState !== TrendChartModel.Loading
                  && holder.view.analysis.trend.hasChange, 5000);
        return holder;
    }

    function test_a_bar_under_the_pointer_or_the_key_shows_its_month_in_the_charts_tooltip_until_they_leave() {
        const holder = openWithLait();
        const chart = TestUtils.findByName(holder.view, "trendChart");
        mouseMove(bar(holder.view, 10));
        tryVerify(() => chart.barTip.opened, 2000, "the tooltip opens");
        compare(chart.barTip.text, bar(holder.view, 10).tooltip);
        compare(chart.barTip.parent, bar(holder.view, 10));
        // Away from the chart, the key bar's while the chart has the focus.
        mouseMove(holder, 1, 1);
        tryVerify(() => !chart.barTip.visible, 2000, "the tooltip closes");
        chart.forceActiveFocus();
        tryVerify(() => chart.barTip.opened, 2000, "the key bar's tooltip opens");
        compare(chart.barTip.text, bar(holder.view, 11).tooltip);
        keyClick(Qt.Key_Left);
        compare(chart.barTip.text, bar(holder.view, 10).tooltip);
        compare(chart.barTip.parent, bar(holder.view, 10));
        // The focus moves on: the tooltip goes with it.
        keyClick(Qt.Key_Tab);
        verify(!chart.activeFocus, "Tab leaves the chart");
        tryVerify(() => !chart.barTip.visible, 2000, "the tooltip closes when the focus leaves");
    }

    function test_the_change_line_and_the_chart_follow_the_language() {
        const holder = openWithLait();
        const line = TestUtils.findByName(holder.view, "monthChange");
        verify(line.visible);
        compare(TestUtils.findByName(line, "changePercent").text, "+33.3 %");
        compare(TestUtils.findByName(line, "changeDifference").text, "+300 g");
        compare(TestUtils.findByName(line, "changePrevious").text, "· previous month 900 g");
        compare(TestUtils.findByName(line, "changeArrow").text, Icons.arrowUpward);
        compare(line.ToolTip.text, "vs February 2025");
        compare(bar(holder.view, 11).tooltip, "March 2025\n1.2 kg · 12 visits");
        verify(bar(holder.view, 11).selected);
        compare(TestUtils.findByName(holder.view, "trendScale").text, "1.2 kg");
        // The summary above keeps its texts.
        compare(TestUtils.findByName(holder.view, "summaryQuantity").text, "1.2 kg");

        testHooks.setLanguages(["fr-FR"]);
        compare(TestUtils.findByName(line, "changePercent").text, "+33,3 %");
        compare(TestUtils.findByName(line, "changePrevious").text, "· mois précédent 900 g");
        compare(line.ToolTip.text, "par rapport à février 2025");
        compare(bar(holder.view, 11).tooltip, "mars 2025\n1.2 kg · 12 visites");
        compare(bar(holder.view, 0).tooltip, "avril 2024\n1 kg · 12 visites");

        testHooks.setLanguages(["en-US"]);
        compare(TestUtils.findByName(line, "changePercent").text, "+33.3 %");
        compare(bar(holder.view, 0).tooltip, "April 2024\n1 kg · 12 visits");
    }

    function test_a_month_without_data_is_a_gap_and_a_failed_month_warns() {
        testHooks.answerBackOffice(path + "?year=2024&month=6", 404, JSON.stringify({ error: "No data" }));
        testHooks.answerBackOffice(path + "?year=2024&month=8", 500, JSON.stringify({ error: "Boom" }));
        const holder = openWithLait();
        tryVerify(() => bar(holder.view, 4).barState === TrendChartModel.Warning, 5000);
        const gap = bar(holder.view, 2);
        compare(gap.barState, TrendChartModel.Gap);
        verify(!TestUtils.findByName(gap, "trendBarFill").visible, "a gap is not a zero");
        verify(!TestUtils.findByName(gap, "trendBarWarning").visible);
        verify(TestUtils.findByName(bar(holder.view, 4), "trendBarWarning").visible);
        for (const index of [0, 1, 3, 5, 6, 7, 8, 9, 10, 11])
            verify(TestUtils.findByName(bar(holder.view, index), "trendBarFill").visible, "bar " + index);
    }

    function test_clicking_a_bar_moves_the_dashboard_to_its_month() {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        frameWaiter.waitForFrame(screen);
        screen.dashboard.selectView("consumption");
        const view = screen.currentView;
        tryVerify(() => view.analysis.contentState === MonthViewState.Data, 5000);
        mouseClick(tile(view, "Lait"));
        tryVerify(() => bar(view, 9) !== null && bar(view, 9).barState === TrendChartModel.Value, 5000);

        // Two bars before the last: two months before the dashboard's month.
        let year = screen.dashboard.chosenMonth.year;
        let month = screen.dashboard.chosenMonth.month - 2;
        if (month < 1) {
            month += 12;
            year -= 1;
        }
        mouseClick(bar(view, 9));
        compare(screen.dashboard.chosenMonth.month, month);
        compare(screen.dashboard.chosenMonth.year, year);
        // The view follows the dashboard: it loads the month clicked.
        tryVerify(() => screen.currentView.analysis.chosenMonth.month === month, 3000);
    }
}
