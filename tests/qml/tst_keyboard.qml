import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

// The main path with the keyboard alone: no mouse function is called in this file. Tab, arrows,
// Enter, Space and the shortcuts take the user from the dashboard to an exported drill-down and back a
// month, and the focus is on something in the view at every step.
TestCase {
    id: testCase

    name: "Keyboard"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: dashboardComponent

        DashboardScreen { anchors.fill: parent }
    }

    Component {
        id: shortDashboardComponent

        // The window's smallest size.
        DashboardScreen { width: 1024; height: 600 }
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
    // Tab (or Shift+Tab) until `accept` holds for the focused item; fails after 60 presses. A frame
    // passes after each press, as it does between a person's presses: lists and grids create their
    // items when a frame is prepared, so presses in a burst right after the data came would cycle
    // through the header and never meet the tiles.
    function tabTo(accept, what, backwards) {
        for (let i = 0; i < 60; ++i) {
            if (focused() && accept(focused()))
                return focused();
            keyClick(Qt.Key_Tab, backwards ? Qt.ShiftModifier : Qt.NoModifier);
            frameWaiter.waitForFrame(testCase);
        }
        fail("Tab never reached " + what + "; stuck on " + focusedName());
    }
    function isTile(item) {
        return item.objectName.startsWith("tile_");
    }
    function insideOf(item, ancestor) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true;
        }
        return false;
    }
    function verifyFocusInView(screen, step) {
        const item = focused();
        verify(item !== null, step + ": the focus is somewhere");
        verify(insideOf(item, screen.currentView), step + ": the focus is in the view, not on " + item);
    }

    function test_main_path_by_keyboard_only() {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);  // the month the demo back office serves
        frameWaiter.waitForFrame(screen);

        // The sidebar comes first: its entry leads to By Operator.
        tabTo(item => item.objectName === "operatorEntry", "the By Operator entry");
        keyClick(Qt.Key_Return);
        compare(screen.dashboard.selectedView, "operator");
        const view = screen.currentView;
        tryCompare(view.analysis, "contentState", MonthViewState.Data, 10000);

        // Into the ingredient list; Down moves to the next tile, Enter selects it.
        const first = tabTo(isTile, "an ingredient tile");
        verify(first.visualFocus, "the focus ring shows");
        keyClick(Qt.Key_Down);
        const second = focused();
        verify(isTile(second) && second !== first, "Down moves to the next tile, not " + focusedName());
        const name = second.itemName;
        keyClick(Qt.Key_Return);
        verify(view.analysis.hasSelection);
        compare(view.analysis.selectedItem, name);
        // The tiles were rebuilt around the selection: the focus is on the selected one.
        tryVerify(() => focused() && isTile(focused()) && focused().itemName === name, 2000,
                  "the focus stays on the selected tile");

        // On to the grid; the arrows reach a figure that can be chosen, Space chooses it.
        const grid = tabTo(item => item.objectName === "weekGrid", "the grid");
        compare([grid.keyRow, grid.keyColumn], [1, 1], "the key cell starts on the first figure");
        // Row by row, left to right, until the key cell is a figure that can be chosen.
        const model = grid.grid;
        const lastColumn = model.columnCount() - 1;
        const canChoose = () => model.data(model.index(grid.keyRow, grid.keyColumn), GridModel.ClickableRole);
        let clickable = canChoose();
        for (let step = 0; step < 80 && !clickable; ++step) {
            if (grid.keyColumn < lastColumn) {
                keyClick(Qt.Key_Right);
            } else {
                keyClick(Qt.Key_Down);
                for (let c = 0; c < lastColumn; ++c)
                    keyClick(Qt.Key_Left);
            }
            clickable = canChoose();
        }
        verify(clickable, "a figure to choose");
        verify(grid.Accessible.name.indexOf("can be chosen") > 0, grid.Accessible.name);
        keyClick(Qt.Key_Space);
        tryVerify(() => view.analysis.hasDrillDown, 2000, "the drill-down opens");
        verify(view.analysis.machines.rowCount() > 0, "with its machines");
        verify(grid.activeFocus, "the grid keeps the focus");

        // Export the CSV with its shortcut.
        const file = (testHooks.screenshotDir() !== "" ? testHooks.screenshotDir() : "/tmp") + "/keyboard-export.csv";
        testHooks.setSaveAnswer(file);
        keyClick(Qt.Key_E, Qt.ControlModifier);
        tryVerify(() => testHooks.saveRequests().length === 1, 2000, "Ctrl+E asks where to save the CSV");
        verify(testHooks.saveRequests()[0].endsWith("|csv"), testHooks.saveRequests()[0]);
        tryVerify(() => testHooks.readFile(file) !== "", 3000, "the CSV is written");

        // A month back: the view reloads and the focus is not lost.
        keyClick(Qt.Key_Left, Qt.AltModifier);
        compare(screen.dashboard.chosenMonth.month, 1);
        compare(view.analysis.chosenMonth.month, 1);
        tryVerify(() => view.analysis.contentState !== MonthViewState.Loading, 5000);
        wait(50);
        verifyFocusInView(screen, "after the month change");

        // Refresh: a new load of the same month.
        testHooks.answerBackOffice("/results/monthly-breakdown-by-operator?year=2026&month=1", 404,
                                   JSON.stringify({ error: "No data" }), 300);
        keyClick(Qt.Key_F5);
        compare(view.analysis.contentState, MonthViewState.Loading);
        tryVerify(() => view.analysis.contentState !== MonthViewState.Loading, 5000);
        wait(50);
        verifyFocusInView(screen, "after Refresh");
    }

    function test_escape_clears_the_filter_and_the_chart_takes_arrows() {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView("consumption");
        frameWaiter.waitForFrame(screen);
        const view = screen.currentView;
        tryCompare(view.analysis, "contentState", MonthViewState.Data, 10000);

        tabTo(item => item.objectName === "filterField", "the filter field");
        keyClick(Qt.Key_L);
        compare(view.analysis.filterText, "l");
        keyClick(Qt.Key_Escape);
        compare(view.analysis.filterText, "");

        tabTo(isTile, "an ingredient tile");
        keyClick(Qt.Key_Space);
        verify(view.analysis.hasSelection, "Space selects too");
        const chart = tabTo(item => item.Accessible.role === Accessible.Chart, "the chart");
        compare(chart.keyIndex, 11);
        keyClick(Qt.Key_Left);
        compare(chart.keyIndex, 10);
        verify(chart.Accessible.name !== "", "the chart names its bar");
        keyClick(Qt.Key_Return);
        tryCompare(screen.dashboard.chosenMonth, "month", 1, 2000);
    }

    // The unusual refills as the analysis views: Escape empties the filter, and the list keeps the
    // focus through Refresh and a month change, though a load hides it meanwhile.
    function test_unusual_refills_keep_the_focus_in_the_list() {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView("unusual");
        frameWaiter.waitForFrame(screen);
        const view = screen.currentView;
        tryCompare(view.unusual, "contentState", MonthViewState.Data, 10000);

        const filter = tabTo(item => item.objectName === "unusualFilter", "the filter field");
        verify(Qt.colorEqual(filter.placeholderTextColor, AppTheme.secondaryText),
               "the placeholder has the ingredient panel filter's colour, not " + filter.placeholderTextColor);
        keyClick(Qt.Key_X);
        compare(view.unusual.filterText, "x");
        keyClick(Qt.Key_Escape);
        compare(view.unusual.filterText, "");
        verify(filter.activeFocus, "the field keeps the focus");

        const list = tabTo(item => item.objectName === "unusualList", "the list");
        // A history month that answers late (and not at all), so that the load can be looked at.
        testHooks.answerBackOffice("/results/monthly-breakdown-by-operator?year=2025&month=9", 404,
                                   JSON.stringify({ error: "No data" }), 500);
        keyClick(Qt.Key_F5);
        compare(view.unusual.contentState, MonthViewState.Loading);
        tryVerify(() => focused() && focused().objectName === "refreshButton", 2000,
                  "the focus waits on Refresh while the list is hidden, not on " + focusedName());
        tryCompare(view.unusual, "contentState", MonthViewState.Data, 10000);
        tryVerify(() => focused() === list, 2000, "the list has the focus after Refresh, not " + focusedName());

        keyClick(Qt.Key_Left, Qt.AltModifier);
        compare(view.unusual.chosenMonth.month, 1);
        tryCompare(view.unusual, "contentState", MonthViewState.Data, 10000);
        tryVerify(() => focused() === list, 2000, "the list has the focus after a month change, not " + focusedName());
    }

    // Pictures of the focus ring for people to look at: on a tile, on a grid cell and on a header
    // button, in the light and the dark theme.
    function test_focus_ring_pictures_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }];
    }
    function test_focus_ring_pictures(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.setDark(data.dark);
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView("operator");
        frameWaiter.waitForFrame(screen);
        const view = screen.currentView;
        tryCompare(view.analysis, "contentState", MonthViewState.Data, 10000);
        tabTo(isTile, "an ingredient tile");
        keyClick(Qt.Key_Return);
        keyClick(Qt.Key_Down);
        savePicture("focus-ring-tile-" + data.tag);
        tabTo(item => item.objectName === "weekGrid", "the grid");
        keyClick(Qt.Key_Down);
        savePicture("focus-ring-grid-" + data.tag);
        tabTo(item => item.objectName === "refreshButton", "Refresh", true);
        savePicture("focus-ring-refresh-" + data.tag);
        testHooks.setDark(false);
    }
    // The picture, and every text and symbol in it readable (4.5:1 and 3:1), in its theme and after
    // a switch to the other: the header's buttons take their colour from the theme, not from the
    // style of a window around them (this test has none).
    function savePicture(name) {
        frameWaiter.waitForFrame(testCase);
        wait(150);
        const path = testHooks.screenshotDir() + "/" + name + ".png";
        testHooks.removeFile(path);
        grabImage(testCase).save(path);
        const dark = AppTheme.dark;
        for (const when of ["", " after a switch of theme"]) {
            if (when !== "")
                testHooks.setDark(!dark);
            frameWaiter.waitForFrame(testCase);
            const result = contrastProbe.check(testCase.Window.contentItem);
            verify(result.checked > 0, name + when + ": no text was measured");
            compare(result.failures.join("\n"), "", name + when + ": texts and symbols that do not read");
        }
        testHooks.setDark(dark);
    }

    // In the smallest window, in French, the sidebar's entries do not all fit: the bar shows there is
    // more, and the entry Tab reaches comes into sight.
    function test_in_a_short_window_the_entry_reached_comes_into_sight() {
        testHooks.setLanguages(["fr-FR"]);
        const screen = createTemporaryObject(shortDashboardComponent, testCase);
        frameWaiter.waitForFrame(screen);
        const entries = TestUtils.findByName(screen, "viewEntries");
        const area = entries.contentItem;
        verify(area.contentHeight > area.height, "the entries overflow: " + area.contentHeight + " in " + area.height);
        compare(entries.ScrollBar.vertical.policy, ScrollBar.AlwaysOn);
        const inSight = entry => {
            const top = entry.mapToItem(area.contentItem, 0, 0).y;
            verify(top >= area.contentY && top + entry.height <= area.contentY + area.height,
                   entry.objectName + " at " + top + " shows in " + area.contentY + " to "
                   + (area.contentY + area.height));
        };
        inSight(tabTo(item => item.objectName === "forecastEntry", "the Forecast entry"));
        inSight(tabTo(item => item.objectName === "homeEntry", "the Dashboard entry", true));
        testHooks.setLanguages(["en-US"]);
    }
}
