import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

// What a screen reader, a switch or voice control does to a control: its accessible Press, through
// the item's accessible interface as the AT-SPI bridge calls it. Every control the user can click
// does on Press what a click does, and a disabled one does nothing. No mouse or key function is
// called in this file.
TestCase {
    id: testCase

    name: "AssistivePress"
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

    function logoutDialog(screen) {
        return TestUtils.findByName(screen, "sidebar").logoutDialog;
    }

    // On the demo's February 2026, in `view` with its figures shown when it has any.
    function openView(view) {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView(view);
        frameWaiter.waitForFrame(screen);
        const state = screen.currentView.analysis ?? screen.currentView.forecast ?? screen.currentView.unusual;
        if (state)
            tryCompare(state, "contentState", MonthViewState.Data, 20000);
        frameWaiter.waitForFrame(screen);
        return screen;
    }

    // `target(screen)` is what is pressed, after `prepare(screen)`; `done(screen)` holds once the
    // press did what a click does.
    function test_press_does_what_a_click_does_data() {
        return [
            { tag: "the month selector's button back", view: "home",
              target: screen => TestUtils.findByName(screen, "previousMonthButton"),
              done: screen => screen.dashboard.chosenMonth.month === 1 },
            { tag: "the month selector's button forward", view: "home",
              target: screen => TestUtils.findByName(screen, "nextMonthButton"),
              done: screen => screen.dashboard.chosenMonth.month === 3 },
            { tag: "a sidebar entry", view: "home",
              target: screen => TestUtils.findByName(screen, "operatorEntry"),
              done: screen => screen.dashboard.selectedView === "operator" },
            { tag: "the sidebar's hide button", view: "home",
              target: screen => TestUtils.findByName(screen, "hideMenuButton"),
              done: screen => !screen.dashboard.sidebarVisible },
            { tag: "the header's menu button", view: "consumption",
              prepare: screen => screen.dashboard.hideSidebar(),
              target: screen => TestUtils.findFirst(screen.currentView, item => item.objectName === "showMenuButton"
                                                                      && item.visible),
              done: screen => screen.dashboard.sidebarVisible },
            { tag: "a home page card", view: "home",
              target: screen => TestUtils.findFirst(screen.currentView, item => item.Accessible.role === Accessible.Button
                                                                      && item.Accessible.name === "By Machine Type"),
              done: screen => screen.dashboard.selectedView === "machineType" },
            { tag: "an ingredient tile", view: "operator",
              target: screen => TestUtils.findFirst(screen.currentView, item => item.objectName.startsWith("tile_")),
              done: (screen, pressed) => screen.currentView.analysis.selectedItem === pressed.itemName },
            { tag: "a trend chart's month", view: "consumption",
              prepare: screen => screen.currentView.analysis.select(
                  TestUtils.findFirst(screen.currentView, item => item.objectName.startsWith("tile_")).itemName),
              target: screen => TestUtils.findByName(screen.currentView, "trendBar10"),
              done: screen => screen.dashboard.chosenMonth.month === 1 },
            { tag: "the panel's clear-filter button", view: "consumption",
              prepare: screen => { screen.currentView.analysis.filterText = "l"; },
              target: screen => TestUtils.findByName(screen.currentView, "clearFilterButton"),
              done: screen => screen.currentView.analysis.filterText === "" },
            { tag: "a header button (download CSV)", view: "consumption",
              prepare: () => testHooks.setSaveAnswer(null),
              target: screen => TestUtils.findByName(screen.currentView, "exportButton"),
              done: () => testHooks.saveRequests().length === 1 },
            { tag: "a forecast row", view: "forecast",
              target: screen => TestUtils.findByName(screen.currentView, "forecastRow1"),
              done: (screen, pressed) => screen.currentView.forecast.selectedItem === pressed.itemName },
            { tag: "an unusual refill row", view: "unusual",
              target: screen => TestUtils.findByName(screen.currentView, "unusualRow0"),
              done: screen => screen.dashboard.selectedView === "operator" },
            { tag: "the logout entry", view: "home",
              target: screen => TestUtils.findByName(screen, "logoutEntry"),
              done: screen => logoutDialog(screen).opened },
            { tag: "the logout dialog's Cancel", view: "home",
              prepare: screen => logoutDialog(screen).open(),
              target: screen => TestUtils.findByName(logoutDialog(screen).footer, "logoutCancelButton"),
              done: screen => !logoutDialog(screen).visible && testHooks.hasApiKey() },
            { tag: "the logout dialog's Logout (a raised button)", view: "home",
              prepare: screen => logoutDialog(screen).open(),
              target: screen => TestUtils.findByName(logoutDialog(screen).footer, "logoutConfirmButton"),
              done: () => !testHooks.hasApiKey() },
        ];
    }

    function test_press_does_what_a_click_does(data) {
        const screen = openView(data.view);
        if (data.prepare) {
            data.prepare(screen);
            frameWaiter.waitForFrame(screen);
        }
        const pressed = data.target(screen);
        verify(pressed, "the control is there");
        tryVerify(() => pressed.visible && pressed.enabled, 5000, "the control shows and can be used");
        verify(!data.done(screen, pressed), "not done before the press");
        verify(assistiveActions.press(pressed), "it offers Press: " + assistiveActions.names(pressed));
        tryVerify(() => data.done(screen, pressed), 5000, "the press did what a click does");
    }

    function test_press_on_a_disabled_button_does_nothing() {
        const screen = openView("home");
        const month = screen.dashboard.chosenMonth;
        month.choose(new Date().getFullYear(), new Date().getMonth() + 1);
        const next = TestUtils.findByName(screen, "nextMonthButton");
        verify(!next.enabled, "forward stops at the running month");
        const shown = [month.year, month.month];
        assistiveActions.press(next);
        frameWaiter.waitForFrame(screen);
        compare([month.year, month.month], shown);
    }
}
