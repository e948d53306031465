import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

// Pictures of the dashboard's screens for people to look at, in both languages and both themes.
// Written only when PELLMORE_SCREENSHOT_DIR is set (the test command sets it to the build tree).
TestCase {
    id: testCase

    name: "Screenshots"
    when: windowShown
    visible: true
    width: 1280
    height: 800

    // As the main window sets them, so that the controls' own colours (a field's placeholder, a
    // button's ripple) follow the scheme in the pictures as they do in the app.
    Material.theme: AppTheme.dark ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.background
    Material.foreground: AppTheme.onBackground

    Component {
        id: dashboardComponent

        DashboardScreen { anchors.fill: parent }
    }

    Component {
        id: errorComponent

        Page {
            anchors.fill: parent
            background: Rectangle { color: AppTheme.background }
            property alias errorType: page.errorType

            ConnectionErrorWidget {
                id: page

                anchors.fill: parent
            }
        }
    }

    // Writes the picture, and checks that it was written whole: the window's size, a PNG on disk.
    Component {
        id: overviewComponent

        Page {
            property alias inputs: viewInputs
            readonly property alias view: overview

            anchors.fill: parent
            background: Rectangle { color: AppTheme.background }

            ViewInputs {
                id: viewInputs

                chosenMonth: MonthChoice {
                    year: 2026
                    month: 2
                }
            }
            ConsumptionOverviewContent {
                id: overview

                anchors.fill: parent
                inputs: viewInputs
            }
        }
    }

    function openOverview(year, month) {
        const page = createTemporaryObject(overviewComponent, testCase, {});
        page.inputs.chosenMonth.choose(year, month);
        tryVerify(() => page.view.analysis.contentState !== MonthViewState.Loading, 10000);
        return page;
    }

    // The first ingredient of the panel, clicked as a user would.
    function selectFirstIngredient(page, analysis) {
        analysis = analysis ?? page.view.analysis;
        const list = TestUtils.findByName(page, "sectionList");
        tryVerify(() => list.count > 0 && list.itemAtIndex(0) !== null, 5000);
        const tiles = list.itemAtIndex(0).tiles;
        const firstName = tiles.data(tiles.index(0, 0), IngredientTilesModel.ItemNameRole);
        mouseClick(TestUtils.findByName(list.itemAtIndex(0), "tile_" + firstName));
        tryVerify(() => analysis.hasSelection, 2000);
        // The chart fills in after the figures: wait until no bar is still loading.
        tryVerify(() => {
            for (let index = 0; index < 12; ++index) {
                const bar = TestUtils.findByName(page, "trendBar" + index);
                if (bar === null || bar.barState === TrendChartModel.Loading)
                    return false;
            }
            return true;
        }, 10000, "the chart of " + analysis.selectedItem);
    }

    function test_overview_data() {
        return test_screens_data();
    }

    function test_overview(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(data.dark);
        testHooks.serveDemoBackOffice(false);
        const page = openOverview(2026, 2);
        compare(page.view.analysis.contentState, MonthViewState.Data);
        selectFirstIngredient(page);
        // The tooltip of the month before, as a pointer resting on its bar shows it once it has
        // faded in.
        mouseMove(TestUtils.findByName(page, "trendBar10"));
        const chart = TestUtils.findByName(page, "trendBars").parent;
        tryVerify(() => chart.barTip.opened, 2000, "the tooltip is in");
        save("overview-" + data.tag);
        mouseMove(testCase, 1, 1);  // no tooltip left over for the next pictures
        page.destroy();
    }

    // The back office down, the month kept on this computer shows under its banner, with Retry.
    function test_kept_month_during_an_outage_data() {
        return test_screens_data().filter(screen => !screen.dark);
    }

    function test_kept_month_during_an_outage(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.keepMonths();
        testHooks.setLanguages([data.language]);
        testHooks.setDark(false);
        testHooks.serveDemoBackOffice(false);
        const page = openOverview(2026, 2);
        compare(page.view.analysis.contentState, MonthViewState.Data);
        testHooks.serveBackOffice();
        testHooks.answerBackOffice("/results/monthly-breakdown", 503, JSON.stringify({ error: "Service unavailable" }));
        page.view.analysis.requestRefresh();
        tryVerify(() => page.view.analysis.offline, 10000, "the kept month shows offline");
        compare(page.view.analysis.contentState, MonthViewState.Data);
        const banner = TestUtils.findByName(page, "offlineBanner");
        verify(banner.visible);
        verify(TestUtils.findByName(banner, "offlineText").text.startsWith(data.language === "fr" ? "Hors ligne — chiffres du "
                                                                                                   : "Offline — figures of "));
        selectFirstIngredient(page);
        save("kept-month-offline-" + data.tag);
        page.destroy();
    }

    function test_unusual_refills_during_an_outage_data() {
        return test_screens_data().filter(screen => !screen.dark);
    }

    // The unusual refills of a kept month while the back office answers 503: the kept months, under
    // the offline banner.
    function test_unusual_refills_during_an_outage(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.keepMonths();
        testHooks.startSession("k-1", "Élodie Marchand");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(false);
        testHooks.serveDemoBackOffice(false);
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView("unusual");
        const content = TestUtils.findByName(screen, "dashboardContent");
        tryVerify(() => content.item !== null && content.item.unusual !== undefined, 5000);
        const unusual = content.item.unusual;
        tryVerify(() => unusual.contentState === MonthViewState.Data, 20000);
        testHooks.serveBackOffice();
        testHooks.answerBackOffice("/results/monthly-breakdown-by-operator", 503,
                                   JSON.stringify({ error: "Service unavailable" }));
        unusual.requestRefresh();
        tryVerify(() => unusual.offline, 20000, "the kept month shows offline");
        compare(unusual.contentState, MonthViewState.Data);
        verify(TestUtils.findByName(screen, "offlineBanner").visible);
        save("unusual-offline-" + data.tag);
        screen.destroy();
    }

    function test_about_with_kept_months_data() {
        return test_screens_data().filter(screen => !screen.dark);
    }

    // The About page, scrolled to the months kept on this computer once a month was read.
    function test_about_with_kept_months(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.keepMonths();
        testHooks.startSession("k-1", "Élodie Marchand");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(false);
        testHooks.serveDemoBackOffice(false);
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView("consumption");
        const content = TestUtils.findByName(screen, "dashboardContent");
        tryVerify(() => content.item !== null && content.item.analysis !== undefined, 5000);
        tryVerify(() => content.item.analysis.contentState === MonthViewState.Data, 10000);
        screen.dashboard.selectView("about");
        const card = TestUtils.findByName(screen, "keptMonthsCard");
        verify(TestUtils.findByName(card, "forgetKeptMonthsButton").enabled);
        const cards = TestUtils.findByName(screen, "aboutCards");
        const flickable = cards.parent.parent;
        flickable.contentY = Math.max(0, flickable.contentHeight - flickable.height);
        save("about-kept-months-" + data.tag);
        screen.destroy();
    }

    function test_overview_states() {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.setLanguages(["en"]);
        testHooks.setDark(false);

        testHooks.serveDemoBackOffice(false);
        let page = openOverview(2020, 1);
        compare(page.view.analysis.contentState, MonthViewState.NoData);
        save("overview-no-data-en-light");
        page.destroy();

        testHooks.serveBackOffice();
        testHooks.answerBackOffice("/results/monthly-breakdown", 500, JSON.stringify({ error: "Internal server error" }));
        page = openOverview(2026, 2);
        compare(page.view.analysis.contentState, MonthViewState.Error);
        save("overview-error-card-en-light");
        testHooks.setDark(true);
        save("overview-error-card-en-dark");
        testHooks.setDark(false);
        page.destroy();

        testHooks.stopBackOffice();
        page = openOverview(2026, 2);
        compare(page.view.analysis.contentState, MonthViewState.ConnectionError);
        save("overview-connection-error-en-light");
        page.destroy();

        testHooks.serveDemoBackOffice(false);
        page = openOverview(2026, 2);
        page.view.analysis.filterText = "cafe";
        selectFirstIngredient(page);
        save("overview-filtered-en-light");
        page.view.analysis.filterText = "zzz";
        save("overview-filter-no-match-en-light");
        page.destroy();

        testHooks.serveDemoBackOffice(true);
        page = openOverview(2026, 2);
        compare(page.view.analysis.contentState, MonthViewState.Data);
        selectFirstIngredient(page);
        save("overview-large-company-en-light");
        page.destroy();
        testHooks.stopBackOffice();
    }

    component WeekGridPage: Page {
        property alias inputs: viewInputs

        anchors.fill: parent
        background: Rectangle { color: AppTheme.background }

        ViewInputs {
            id: viewInputs

            chosenMonth: MonthChoice {
                year: 2026
                month: 2
            }
        }
    }
    Component {
        id: machineTypeComponent

        WeekGridPage {
            id: page

            readonly property alias view: machineTypeView

            ByMachineTypeContent {
                id: machineTypeView

                anchors.fill: parent
                inputs: page.inputs
            }
        }
    }
    Component {
        id: operatorComponent

        WeekGridPage {
            id: page

            readonly property alias view: operatorView

            ByOperatorContent {
                id: operatorView

                anchors.fill: parent
                inputs: page.inputs
            }
        }
    }

    Component {
        id: unusualComponent

        WeekGridPage {
            id: page

            readonly property alias view: unusualView

            UnusualRefillsContent {
                id: unusualView

                anchors.fill: parent
                inputs: page.inputs
            }
        }
    }

    function test_unusual_refills_data() {
        return test_screens_data();
    }

    // The demo back office plants an under-fill and an over-fill in every month.
    function test_unusual_refills(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(data.dark);
        testHooks.serveDemoBackOffice(false);
        const page = createTemporaryObject(unusualComponent, testCase, {});
        const state = page.view.unusual;
        tryVerify(() => state.contentState !== MonthViewState.Loading, 30000);
        compare(state.contentState, MonthViewState.Data);
        verify(state.hasRefills);
        frameWaiter.waitForFrame(page);
        // The list says how it is ranked and names its columns.
        const french = data.language === "fr";
        compare(TestUtils.findByName(page, "viewSubtitle").text, french ? "Février 2026" : "February 2026");
        compare(TestUtils.findByName(page, "unusualRanking").text,
                french ? "Les plus éloignés de l'habitude en premier" : "Furthest from usual first");
        verify(TestUtils.findByName(page, "unusualHeadings").visible);
        verify(TestUtils.findByName(page, "unusualCounts").text.includes(french ? "(moins de 5)" : "(fewer than 5)"));
        save("unusual-refills-" + data.tag);
        page.destroy();
    }

    Component {
        id: forecastComponent

        WeekGridPage {
            id: page

            readonly property alias view: forecastView

            ForecastContent {
                id: forecastView

                anchors.fill: parent
                inputs: page.inputs
            }
        }
    }

    function test_forecast_data() {
        return test_screens_data();
    }

    // The demo company's February 2026 and the 23 months before it: the forecast of March.
    function test_forecast(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(data.dark);
        testHooks.serveDemoBackOffice(false);
        const page = createTemporaryObject(forecastComponent, testCase, {});
        const state = page.view.forecast;
        tryVerify(() => state.contentState !== MonthViewState.Loading, 30000);
        compare(state.contentState, MonthViewState.Data);
        tryVerify(() => state.forecasts.count > 5, 5000);
        const french = data.language === "fr";
        compare(TestUtils.findByName(page, "viewSubtitle").text, french ? "Prévisions pour mars 2026" : "Forecast for March 2026");
        verify(TestUtils.findByName(page, "forecastHeadings").visible);
        verify(TestUtils.findByName(page, "trackRecord").text.startsWith(french ? "Écart moyen de " : "Off by "),
               TestUtils.findByName(page, "trackRecord").text);
        frameWaiter.waitForFrame(page);
        save("forecast-" + data.tag);
        page.destroy();
    }

    function test_week_grid_beside_the_sidebar_data() {
        return [{ tag: "en-light", language: "en", dark: false }, { tag: "fr-dark", language: "fr", dark: true }];
    }

    // The large company's operators at 1280 pixels with the sidebar open: the grid scrolls, and its
    // labels and its total and visits stay in view while its weeks pass under them.
    function test_week_grid_beside_the_sidebar(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.startSession("k-1", "Élodie Marchand");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(data.dark);
        testHooks.serveDemoBackOffice(true);
        const screen = createTemporaryObject(dashboardComponent, testCase);
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView("operator");
        const content = TestUtils.findByName(screen, "dashboardContent");
        tryVerify(() => content.item !== null && content.item.analysis !== undefined, 5000);
        const analysis = content.item.analysis;
        tryVerify(() => analysis.contentState !== MonthViewState.Loading, 30000);
        compare(analysis.contentState, MonthViewState.Data);
        selectFirstIngredient(screen, analysis);
        const grid = TestUtils.findByName(content.item, "weekGrid");
        tryVerify(() => grid.rows > 1 && grid.overflows, 5000, "the grid is wider than its place");
        grid.contentX = (grid.contentWidth - grid.width) / 2;
        const totals = TestUtils.findByName(grid, "pinnedEndColumns");
        verify(totals.visible, "the total and visits stay in view");
        save("week-grid-beside-the-sidebar-" + data.tag);
        screen.destroy();
        testHooks.stopBackOffice();
    }

    // The first ingredient that has figures in its week grid, its first figure chosen.
    function openWithACell(component) {
        const page = createTemporaryObject(component, testCase, {});
        const state = page.view.analysis;
        tryVerify(() => state.contentState !== MonthViewState.Loading, 30000);
        compare(state.contentState, MonthViewState.Data);
        selectFirstIngredient(page);
        frameWaiter.waitForFrame(page);
        verify(state.hasGrid, state.selectedItem + " has a grid");
        const grid = TestUtils.findByName(page.view, "weekGrid");
        for (let row = 1; row < grid.rows - 1 && !state.hasDrillDown; ++row) {
            for (let column = 1; column < grid.columns - 2 && !state.hasDrillDown; ++column) {
                const cell = grid.itemAtCell(Qt.point(column, row));
                if (cell && grid.clickable(row, column))
                    mouseClick(cell);
            }
        }
        tryVerify(() => state.hasDrillDown, 3000, "a figure of " + state.selectedItem + " in a grid of "
                  + grid.rows + "×" + grid.columns + " was chosen");
        return page;
    }

    function test_week_grid_views_data() {
        const rows = [];
        for (const view of [{ name: "machine-type", component: machineTypeComponent },
                            { name: "operator", component: operatorComponent }]) {
            for (const screen of test_screens_data()) {
                rows.push(Object.assign({}, screen, view, { tag: view.name + "-" + screen.tag }));
            }
        }
        return rows;
    }

    function test_week_grid_views(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(data.dark);
        testHooks.serveDemoBackOffice(false);
        const page = openWithACell(data.component);
        save(data.tag);
        page.destroy();
    }

    function test_week_grid_views_large_company_data() {
        return [{ tag: "machine-type", component: machineTypeComponent },
                { tag: "operator", component: operatorComponent }];
    }

    function test_week_grid_views_large_company(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.setLanguages(["en"]);
        testHooks.setDark(false);
        testHooks.serveDemoBackOffice(true);
        const page = openWithACell(data.component);
        save(data.tag + "-large-company-en-light");
        page.destroy();
        testHooks.stopBackOffice();
    }

    // Writes the picture, and checks that it was written whole (the window's size, a PNG on disk) and
    // that every text and symbol in it reads (`readRoot`: the part the user reads, when a modal dialog
    // dims the rest).
    function save(name, readRoot) {
        frameWaiter.waitForFrame(testCase);
        wait(150);  // let transitions and the busy indicator settle
        const path = testHooks.screenshotDir() + "/" + name + ".png";
        const image = grabImage(testCase);
        compare(image.width, testCase.width, name);
        compare(image.height, testCase.height, name);
        testHooks.removeFile(path);
        image.save(path);
        verify(testHooks.isPng(path), name + " was not written as a PNG");
        verifyContrast(name, readRoot ?? testCase.Window.contentItem);
    }

    // Texts at 4.5:1 and symbols at 3:1 on what they sit on, in the picture's theme and after a
    // switch to the other theme while the screen stays (nothing may keep a colour of the theme it
    // was created in).
    function verifyContrast(name, root) {
        const dark = AppTheme.dark;
        for (const when of ["", " after a switch to the " + (dark ? "light" : "dark") + " theme"]) {
            if (when !== "")
                testHooks.setDark(!dark);
            frameWaiter.waitForFrame(testCase);
            const result = contrastProbe.check(root);
            verify(result.checked > 0, name + when + ": no text was measured");
            compare(result.failures.join("\n"), "", name + when + ": texts and symbols that do not read");
        }
        testHooks.setDark(dark);
        frameWaiter.waitForFrame(testCase);
    }

    function cleanupTestCase() {
        testHooks.setLanguages(["en-US"]);
        testHooks.setDark(false);
    }

    function test_screens_data() {
        const rows = [];
        for (const language of ["en", "fr"])
            for (const scheme of ["light", "dark"])
                rows.push({ tag: language + "-" + scheme, language: language, dark: scheme === "dark" });
        return rows;
    }

    function test_screens(data) {
        if (testHooks.screenshotDir() === "")
            skip("PELLMORE_SCREENSHOT_DIR is not set");
        testHooks.resetSession("k-1");
        testHooks.startSession("k-1", "Élodie Marchand");
        testHooks.setLanguages([data.language]);
        testHooks.setDark(data.dark);

        const screen = createTemporaryObject(dashboardComponent, testCase);
        save("dashboard-home-" + data.tag);

        screen.dashboard.chosenMonth.previous();
        screen.dashboard.hideSidebar();
        save("dashboard-sidebar-hidden-" + data.tag);

        screen.dashboard.toggleSidebar();
        screen.dashboard.selectView("about");
        save("dashboard-about-" + data.tag);

        screen.dashboard.selectView("home");
        const sidebarDialog = findDialog(screen);
        sidebarDialog.open();
        tryCompare(sidebarDialog, "opened", true);
        save("dashboard-logout-dialog-" + data.tag, sidebarDialog.contentItem.parent);
        sidebarDialog.close();
        tryCompare(sidebarDialog, "visible", false);
        screen.destroy();

        const errors = { noNetwork: ConnectionError.NoNetwork, serverUnavailable: ConnectionError.ServerUnavailable };
        for (const name in errors) {
            const page = createTemporaryObject(errorComponent, testCase, { errorType: errors[name] });
            save("error-" + name + "-" + data.tag);
            page.destroy();
        }
    }

    function findDialog(item) {
        if (item.logoutDialog !== undefined)
            return item.logoutDialog;
        for (let i = 0; i < item.children.length; ++i) {
            const found = findDialog(item.children[i]);
            if (found)
                return found;
        }
        return null;
    }
}
