import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

// The forecast's screen against the demo company's February 2026 and the 23 months before it: the
// keyboard path through the filter, the chart and the list, what each part says to assistive
// technologies, the reading's progress and a history month that could not be read.
TestCase {
    id: testCase

    name: "Forecast"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: dashboardComponent

        DashboardScreen { anchors.fill: parent }
    }

    function init() {
        testHooks.resetSession("k-1");
        testHooks.setLanguages(["en-US"]);
        testHooks.serveDemoBackOffice(false);
    }

    function focused() {
        return testCase.Window.window.activeFocusItem;
    }
    function focusedName() {
        const item = focused();
        return item ? item.objectName : "";
    }
    // As tst_keyboard: a frame passes after each press.
    function tabTo(accept, what) {
        for (let i = 0; i < 60; ++i) {
            if (focused() && accept(focused()))
                return focused();
            keyClick(Qt.Key_Tab);
            frameWaiter.waitForFrame(testCase);
        }
        fail("Tab never reached " + what + "; stuck on " + focusedName());
    }

    function insideOf(item, ancestor) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true;
        }
        return false;
    }

    function openForecast(month) {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, month ?? 2);
        screen.dashboard.selectView("forecast");
        frameWaiter.waitForFrame(screen);
        return screen;
    }

    function test_the_keyboard_reaches_the_filter_the_chart_and_the_list() {
        const screen = openForecast();
        const view = screen.currentView;
        tryCompare(view.forecast, "contentState", MonthViewState.Data, 20000);
        compare(TestUtils.findByName(view, "viewTitle").text, "Forecast");
        compare(TestUtils.findByName(view, "viewSubtitle").text, "Forecast for March 2026");
        verify(!TestUtils.findByName(view, "missingMonths").visible, "every month was read");

        keyClick(Qt.Key_F, Qt.ControlModifier);
        const filter = TestUtils.findByName(view, "forecastFilter");
        verify(filter.activeFocus, "Ctrl+F goes to the filter, not " + focusedName());
        compare(filter.Accessible.name, "Filter by ingredient");
        keyClick(Qt.Key_X);
        keyClick(Qt.Key_Y);
        compare(view.forecast.filterText, "xy");
        tryVerify(() => TestUtils.findByName(view, "forecastEmpty").visible, 2000, "no ingredient matches");
        keyClick(Qt.Key_Escape);
        compare(view.forecast.filterText, "");
        verify(filter.activeFocus, "the field keeps the focus");

        const chart = tabTo(item => item.objectName === "forecastChart", "the chart");
        compare(chart.Accessible.role, Accessible.Chart);
        compare(chart.keyIndex, 24, "it starts on the forecast, after the 24 months");
        verify(chart.Accessible.name.startsWith("March 2026, forecast: "), chart.Accessible.name);
        keyClick(Qt.Key_Left);
        compare(chart.keyIndex, 23);
        verify(chart.Accessible.name.startsWith("February 2026: "), chart.Accessible.name);
        verify(chart.barTip.visible, "the focused bar tells its figure");

        // The list hands the focus to its current row, the selected ingredient's, which names itself.
        const list = TestUtils.findByName(view, "forecastList");
        compare(list.Accessible.name, "Forecast per ingredient");
        const row = tabTo(item => insideOf(item, list), "the list");
        const first = view.forecast.selectedItem;
        verify(first !== "", "the first ingredient is selected");
        compare(row, list.currentItem);
        verify(row.Accessible.name.startsWith(first + ": expected "), row.Accessible.name);
        keyClick(Qt.Key_Down);
        frameWaiter.waitForFrame(testCase);
        keyClick(Qt.Key_Return);
        const second = view.forecast.forecasts.data(view.forecast.forecasts.index(1, 0), ForecastListModel.ItemNameRole);
        compare(view.forecast.selectedItem, second, "Enter selects the row");
        compare(TestUtils.findByName(view, "selectedItem").text, second);
        verify(TestUtils.findByName(view, "trackRecord").text.startsWith("Off by "),
               TestUtils.findByName(view, "trackRecord").text);
        verify(list.activeFocus, "the list keeps the focus");
    }

    // A history month that answers late, and with an error: the progress shows meanwhile, and the
    // forecast is made without it, naming it.
    function test_the_reading_shows_its_progress_and_names_a_month_it_could_not_read() {
        testHooks.answerBackOffice("/results/monthly-breakdown?year=2025&month=9", 500,
                                   JSON.stringify({ error: "down" }), 1500);
        const screen = openForecast();
        const view = screen.currentView;
        compare(view.forecast.contentState, MonthViewState.Loading);
        const progress = TestUtils.findByName(view, "readingProgress");
        verify(progress.visible);
        tryVerify(() => view.forecast.progress > 0.5, 10000);
        verify(/^Reading month \d+ of 25$/.test(view.forecast.progressText), view.forecast.progressText);
        tryCompare(view.forecast, "contentState", MonthViewState.Data, 20000);
        verify(!progress.visible);
        const missing = TestUtils.findByName(view, "missingMonths");
        verify(missing.visible);
        compare(missing.text, "Months that could not be read, left out of the history: September 2025");
    }

    // At the window's first size, with the sidebar shown: a long name takes a second line rather
    // than losing its end, and the rows start below the tallest.
    function test_the_column_headings_show_whole_data() {
        return [
            { tag: "English", languages: ["en-US"], month: 2, actual: false },
            { tag: "English, the month forecast over", languages: ["en-US"], month: 1, actual: true },
            { tag: "French", languages: ["fr-FR"], month: 2, actual: false },
            { tag: "French, the month forecast over", languages: ["fr-FR"], month: 1, actual: true },
        ];
    }
    function test_the_column_headings_show_whole(data) {
        testHooks.setLanguages(data.languages);
        const screen = openForecast(data.month);
        const view = screen.currentView;
        tryCompare(view.forecast, "contentState", MonthViewState.Data, 20000);
        compare(view.forecast.hasActual, data.actual);
        frameWaiter.waitForFrame(screen);
        const headings = TestUtils.findByName(view, "forecastHeadings");
        const shown = Array.from(headings.children).filter(heading => heading.visible);
        compare(shown.length, data.actual ? 6 : 5);
        for (const heading of shown)
            verify(!heading.truncated, "\"" + heading.text + "\" shows whole, in " + heading.width + " px");
        const list = TestUtils.findByName(view, "forecastList");
        verify(list.y >= headings.y + headings.height, "the rows start below the headings");
    }
}
