import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

// The machine-type and operator views: the same interactions on each view's own month.
TestCase {
    id: testCase

    name: "WeekGridViews"
    when: windowShown
    visible: true
    width: 1200
    height: 800

    readonly property var machineType: ({
        tag: "by machine type",
        component: machineTypeComponent,
        path: "/results/monthly-breakdown-by-machine-type",
        month: JSON.stringify({
            year: 2025,
            month: 3,
            items: [
                { item_name: "Café", quantity: 1500, unit: "g", visit_count: 6, status: "elevated", machine_types: [
                    { machine_type: "Espresso", quantity: 1500, unit: "g", visit_count: 6, weeks: [
                        { week: 10, quantity: 700, unit: "g", visit_count: 3, status: "critical",
                          stats: { threshold_elevated: 800, threshold_critical: 1200 },
                          machines: [{ serial_number: "SN-1", client_name: "Hôtel", location_name: "Hall",
                                       quantity: 700, unit: "g", visit_count: 3, status: "critical" }] },
                        { week: 11, quantity: 800, unit: "g", visit_count: 3, machines: [] }] },
                    { machine_type: "Filtre", weeks: [{ week: 10, quantity: 1, unit: "g", visit_count: 1 }] }] },
                { item_name: "Thé", quantity: 1, machine_types: [] }
            ]
        }),
        // The row of the figures that the tests choose, and what choosing them shows.
        row: 1,
        // A row whose weeks are all normal.
        quietRow: 2,
        summary: "6 visits · avg/vis 0.3 kg · 2 types",
        route: Routes.byMachineType,
        screen: "byMachineTypeScreen",
        title: "Analysis by Machine Type",
        chosenRow: "Espresso",
        rowName: "Espresso",
        machineTitle: "SN-1"
    })
    // OP-B works weeks 10 and 11 and comes second by name; OP-A week 10 only; Thé has no operator.
    readonly property var byOperator: ({
        tag: "by operator",
        component: operatorComponent,
        path: "/results/monthly-breakdown-by-operator",
        month: JSON.stringify({
            year: 2025,
            month: 3,
            items: [
                { item_name: "Café", quantity: 1500, unit: "g", visit_count: 6, status: "elevated", weeks: [
                    { week: 10, quantity: 701, unit: "g", stats: { threshold_elevated: 800, threshold_critical: 1200 },
                      operators: [
                        { operator_id: "b", operator_name: "OP-B", quantity: 700, unit: "g", visit_count: 3,
                          status: "critical",
                          machines: [{ machine_type: "Espresso", serial_number: "SN-1", client_name: "Hôtel",
                                       location_name: "Hall", quantity: 700, unit: "g", visit_count: 3,
                                       status: "critical" }] },
                        { operator_id: "a", operator_name: "OP-A", quantity: 1, unit: "g", visit_count: 1 }] },
                    { week: 11, quantity: 800, unit: "g", operators: [
                        { operator_id: "b", operator_name: "OP-B", quantity: 800, unit: "g", visit_count: 3 }] }] },
                { item_name: "Thé", quantity: 1, weeks: [{ week: 10, operators: [] }] }
            ]
        }),
        row: 2,
        quietRow: 1,
        summary: "6 visits · avg/vis 0.3 kg · 2 op.",
        route: Routes.byOperator,
        screen: "byOperatorScreen",
        title: "Analysis by Operator",
        chosenRow: "b",
        rowName: "OP-B",
        machineTitle: "Espresso – SN-1"
    })

    component ViewHolder: Item {
        property alias inputs: viewInputs

        anchors.fill: parent

        ViewInputs {
            id: viewInputs

            chosenMonth: MonthChoice {
                year: 2025
                month: 3
            }
        }
    }

    Component {
        id: machineTypeComponent

        ViewHolder {
            id: holder

            readonly property alias view: machineTypeView

            ByMachineTypeContent {
                id: machineTypeView

                anchors.fill: parent
                inputs: holder.inputs
            }
        }
    }
    Component {
        id: operatorComponent

        ViewHolder {
            id: holder

            readonly property alias view: operatorView

            ByOperatorContent {
                id: operatorView

                anchors.fill: parent
                inputs: holder.inputs
            }
        }
    }

    Component {
        id: appComponent

        PellmoreApp { anchors.fill: parent }
    }

    function views_data() {
        return [testCase.machineType, testCase.byOperator];
    }

    function init() {
        testHooks.resetSession("k-1");
        testHooks.setLanguages(["en-US"]);
        testHooks.serveBackOffice();
    }

    function cleanupTestCase() {
        testHooks.stopBackOffice();
    }

    function open(data, status, body) {
        testHooks.answerBackOffice(data.path, status, body);
        const holder = createTemporaryObject(data.component, testCase);
        tryVerify(() => holder.view.analysis.contentState !== MonthViewState.Loading, 5000);
        frameWaiter.waitForFrame(holder);
        return holder;
    }

    // A cell once the table has grown to it: it fills its place a few rows a frame.
    function gridCell(holder, row, column) {
        tryVerify(() => TestUtils.findByName(holder.view, "weekGrid") !== null, 2000, "the grid is shown");
        const grid = TestUtils.findByName(holder.view, "weekGrid");
        tryVerify(() => grid.itemAtCell(Qt.point(column, row)) !== null, 2000, "cell " + row + ", " + column);
        return grid.itemAtCell(Qt.point(column, row));
    }

    // The panel's tiles are laid out again when the selection changes: click once they are.
    function clickTile(holder, name) {
        frameWaiter.waitForFrame(holder);
        mouseClick(TestUtils.findByName(holder.view, "tile_" + name));
        tryCompare(holder.view.analysis, "selectedItem", name);
    }

    function test_a_cell_opens_switches_and_closes_the_drill_down_data() {
        return views_data();
    }

    function test_a_cell_opens_switches_and_closes_the_drill_down(data) {
        const holder = open(data, 200, data.month);
        const state = holder.view.analysis;
        const row = data.row;
        const name = data.rowName;
        clickTile(holder, "Café");
        tryVerify(() => state.hasGrid);
        compare(TestUtils.findByName(holder.view, "summaryDetails").text, data.summary);
        const heading = TestUtils.findByName(holder.view, "drillDownHeading");
        verify(!heading.visible);
        // A row's label carries its worst week's status: critical here, nothing on the quiet row.
        const marker = TestUtils.findByName(gridCell(holder, row, 0), "cellMarker");
        verify(marker.visible, "the critical row's marker shows");
        compare(marker.count, 2);
        verify(!TestUtils.findByName(gridCell(holder, data.quietRow, 0), "cellMarker").visible, "a quiet row has none");

        mouseClick(gridCell(holder, row, 1));
        tryVerify(() => heading.visible);
        compare(TestUtils.findByName(holder.view, "drillDownTitle").text, name + " · W10");
        compare(TestUtils.findByName(holder.view, "drillDownDetails").text, "700 g · 1 mach. · 3 visits");
        compare(state.chosenRow, data.chosenRow);
        tryVerify(() => TestUtils.sameColor(gridCell(holder, row, 0).color, Qt.alpha(AppTheme.primary, 0.08)), 2000,
                  "the row of the chosen cell is highlighted");
        tryVerify(() => TestUtils.findByName(holder.view, "machineTitle") !== null);
        compare(TestUtils.findByName(holder.view, "machineTitle").text, data.machineTitle);

        mouseClick(gridCell(holder, row, 2));
        tryCompare(TestUtils.findByName(holder.view, "drillDownTitle"), "text", name + " · W11");

        mouseClick(gridCell(holder, row, 2));
        tryVerify(() => !heading.visible);
        compare(state.chosenRow, "");
        tryVerify(() => TestUtils.sameColor(gridCell(holder, row, 0).color, "transparent"), 2000, "no highlight any more");
    }

    // The detail panel is made a piece between frames once the month has shown, so that the first
    // selection finds it made instead of making it while the window waits.
    function test_the_detail_panel_is_made_once_the_month_shows_before_any_selection_data() {
        return views_data();
    }
    function test_the_detail_panel_is_made_once_the_month_shows_before_any_selection(data) {
        testHooks.answerBackOffice(data.path, 200, data.month);
        const holder = createTemporaryObject(data.component, testCase);
        const area = TestUtils.findByName(holder.view, "detailArea");
        compare(area.status, Loader.Null, "nothing is made before the month shows");
        tryVerify(() => holder.view.analysis.contentState === MonthViewState.Data, 5000);
        tryVerify(() => area.status === Loader.Ready, 5000, "made with no selection");
        verify(!holder.view.analysis.hasSelection);
        verify(!area.visible, "and hidden until one");
    }

    // A selection while the panel is being made finishes it at once.
    function test_a_selection_while_the_detail_panel_is_made_finishes_it_at_once_data() {
        return views_data();
    }
    function test_a_selection_while_the_detail_panel_is_made_finishes_it_at_once(data) {
        testHooks.answerBackOffice(data.path, 200, data.month);
        const holder = createTemporaryObject(data.component, testCase);
        const state = holder.view.analysis;
        const area = TestUtils.findByName(holder.view, "detailArea");
        let madeAfter = null;
        const selectWhileMade = () => {
            if (area.status !== Loader.Loading || madeAfter !== null)
                return;
            state.select("Café");
            madeAfter = area.status;
        };
        area.statusChanged.connect(selectWhileMade);
        tryVerify(() => madeAfter !== null, 5000, "the panel is being made");
        area.statusChanged.disconnect(selectWhileMade);
        compare(madeAfter, Loader.Ready, "the selection finished it");
        compare(TestUtils.findByName(area.item, "summaryName").text, "Café");
        verify(area.visible);
    }

    function test_another_ingredient_or_month_clears_the_choice_data() {
        return views_data();
    }

    function test_another_ingredient_or_month_clears_the_choice(data) {
        const holder = open(data, 200, data.month);
        const state = holder.view.analysis;
        clickTile(holder, "Café");
        tryVerify(() => state.hasGrid);
        mouseClick(gridCell(holder, data.row, 1));
        tryVerify(() => state.hasDrillDown);

        clickTile(holder, "Thé");
        verify(!state.hasDrillDown);
        compare(TestUtils.findByName(holder.view, "noGridText").text, "No data for this period");

        clickTile(holder, "Café");
        tryVerify(() => state.hasGrid);
        mouseClick(gridCell(holder, data.row, 1));
        tryVerify(() => state.hasDrillDown);
        holder.inputs.chosenMonth.choose(2025, 4);
        tryVerify(() => !state.hasSelection && !state.hasDrillDown, 3000);
    }

    // Every text of the grid's loaded cells drawn whole (the model's rows and columns: the table may
    // not have taken a new grid's yet).
    function verifyNoCellCut(table, where) {
        for (let row = 0; row < table.grid.rowCount(); ++row) {
            for (let column = 0; column < table.grid.columnCount(); ++column) {
                const cell = table.itemAtCell(Qt.point(column, row));
                if (cell === null)
                    continue;
                const text = TestUtils.findByName(cell, "cellText");
                verify(text.width >= text.implicitWidth,
                       where + ": \"" + text.text + "\" of row " + row + ", column " + column + " is cut");
            }
        }
    }

    function test_no_label_or_figure_is_cut_and_a_grid_too_wide_scrolls_data() {
        return [
            { tag: "short label, small figures: the grid fits", typeName: "Espresso", scale: 1, overflows: false },
            { tag: "a long label: the grid scrolls", scale: 1, overflows: true,
              typeName: "Distributeur automatique de boissons chaudes et froides, modèle de comptoir" },
            { tag: "a long label and large figures: the grid scrolls", scale: 123456, overflows: true,
              typeName: "Distributeur Boissons Chaudes" }
        ];
    }

    function test_no_label_or_figure_is_cut_and_a_grid_too_wide_scrolls(data) {
        const month = JSON.parse(testCase.machineType.month);
        const type = month.items[0].machine_types[0];
        type.machine_type = data.typeName;
        for (const week of type.weeks)
            week.quantity *= data.scale;
        const holder = open(testCase.machineType, 200, JSON.stringify(month));
        clickTile(holder, "Café");
        tryVerify(() => holder.view.analysis.hasGrid);
        frameWaiter.waitForFrame(holder);
        const table = TestUtils.findByName(holder.view, "weekGrid");
        compare(table.overflows, data.overflows);
        const bar = table.ScrollBar.horizontal;
        compare(bar.policy === ScrollBar.AlwaysOn, data.overflows, "the bar stays in sight exactly when it scrolls");
        if (data.overflows)
            tryVerify(() => bar.y >= table.grid.rows * table.rowHeight, 2000,
                      "the bar sits under the totals, not over them, once the table has grown to its place");

        verifyNoCellCut(table, "at the start");
        table.contentX = table.contentWidth - table.width;
        frameWaiter.waitForFrame(holder);
        verifyNoCellCut(table, "at the end");
    }

    // A view's state is given its services as QML creates it, or is not created at all: a view that
    // forgot them would otherwise show a spinner for ever.
    function test_a_view_state_without_its_services_is_not_created() {
        for (const type of ["OperatorState", "MachineTypeState", "ConsumptionOverviewState", "UnusualRefillsState",
                           "ForecastState"]) {
            let created = null;
            // Said as it completes, before QML finds the property it was not given.
            ignoreWarning("A view was created without its services: it loads nothing");
            try {
                created = Qt.createQmlObject("import Pellmore\n" + type + " {}", testCase);
            } catch (error) {
                created = null;
            }
            compare(created, null, type + " was created without its services");
        }
    }

    function test_the_view_names_its_month_under_its_title_data() {
        return views_data();
    }

    // The sidebar that carries the month selector may be hidden: the view says its month itself, in
    // the active language, and follows a change of either.
    function test_the_view_names_its_month_under_its_title(data) {
        const holder = open(data, 200, data.month);
        const subtitle = TestUtils.findByName(holder.view, "viewSubtitle");
        verify(subtitle.visible);
        compare(subtitle.text, "March 2025");
        testHooks.setLanguages(["fr-FR"]);
        compare(subtitle.text, "Mars 2025");
        holder.inputs.chosenMonth.choose(2025, 4);
        compare(subtitle.text, "Avril 2025");
    }

    function test_the_labels_and_totals_stay_in_view_while_the_weeks_scroll_data() {
        return [
            { tag: "a grid that fits: nothing pinned", typeName: "Espresso", scale: 1, labels: false, totals: false },
            { tag: "large figures: the labels and the totals pinned", typeName: "Distributeur Boissons Chaudes",
              scale: 123456, labels: true, totals: true },
            { tag: "a label wider than its place scrolls, the totals stay", scale: 1, labels: false, totals: true,
              typeName: "Distributeur automatique de boissons chaudes et froides, modèle de comptoir, en libre service" }
        ];
    }

    // A grid too wide for its place keeps the rows' labels at its left edge and the total and visits
    // at its right, wherever its weeks are scrolled; a click there is the pinned cell's.
    function test_the_labels_and_totals_stay_in_view_while_the_weeks_scroll(data) {
        const month = JSON.parse(testCase.machineType.month);
        month.items[0].machine_types[0].machine_type = data.typeName;
        for (const week of month.items[0].machine_types[0].weeks)
            week.quantity *= data.scale;
        const holder = open(testCase.machineType, 200, JSON.stringify(month));
        clickTile(holder, "Café");
        tryVerify(() => holder.view.analysis.hasGrid);
        frameWaiter.waitForFrame(holder);
        const table = TestUtils.findByName(holder.view, "weekGrid");
        const labels = TestUtils.findByName(table, "pinnedLabels");
        const totals = TestUtils.findByName(table, "pinnedEndColumns");
        compare(labels.visible, data.labels, "labels pinned");
        compare(totals.visible, data.totals, "totals pinned");
        if (!data.totals)
            return;
        // The model's: the table may not have taken a new grid's columns yet.
        const lastColumn = table.grid.columnCount() - 1;
        const row = 1;
        for (const where of ["at the start", "at the end"]) {
            if (where === "at the end")
                table.contentX = table.contentWidth - table.width;
            frameWaiter.waitForFrame(holder);
            fuzzyCompare(totals.x + totals.width, table.width, 0.5, where);
            tryVerify(() => totals.itemAtCell(Qt.point(lastColumn, row)) !== null, 2000, where + ": a pinned visits cell");
            compare(totals.itemAtCell(Qt.point(lastColumn, row)).display,
                    table.grid.data(table.grid.index(row, lastColumn)), where);
            compare(totals.itemAtCell(Qt.point(lastColumn - 1, row)).display,
                    table.grid.data(table.grid.index(row, lastColumn - 1)), where + ": the total");
            compare(table.cellUnder(Qt.point(table.width - 4, (row + 0.5) * table.rowHeight)), Qt.point(lastColumn, row),
                    where + ": the point is the pinned visits cell's");
            if (!data.labels)
                continue;
            compare(labels.x, 0, where);
            tryVerify(() => labels.itemAtCell(Qt.point(0, row)) !== null, 2000, where + ": a pinned label");
            compare(labels.itemAtCell(Qt.point(0, row)).display, table.grid.data(table.grid.index(row, 0)), where);
            verify(labels.itemAtCell(Qt.point(1, row)) === null, where + ": no week under the labels' edge");
            compare(table.cellUnder(Qt.point(4, (row + 0.5) * table.rowHeight)), Qt.point(0, row),
                    where + ": the point is the pinned label's");
        }
    }

    function test_no_data_shown_for_an_empty_or_missing_month_data() {
        const cases = [
            { tag: "404: no data, nothing to export", status: 404, body: JSON.stringify({ error: "none" }),
              exportEnabled: false },
            { tag: "an empty month: no data, its header can be exported", status: 200,
              body: JSON.stringify({ year: 2025, month: 3, items: [] }), exportEnabled: true }
        ];
        const rows = [];
        for (const view of views_data()) {
            for (const c of cases) {
                rows.push(Object.assign({}, view, c, { tag: view.tag + ", " + c.tag }));
            }
        }
        return rows;
    }

    function test_no_data_shown_for_an_empty_or_missing_month(data) {
        const holder = open(data, data.status, data.body);
        compare(holder.view.analysis.contentState, MonthViewState.NoData);
        compare(TestUtils.findByName(holder.view, "noDataText").text, "No data for this period");
        verify(!TestUtils.findByName(holder.view, "noDataCard").visible, "the page itself, no card");
        compare(TestUtils.findByName(holder.view, "exportButton").enabled, data.exportEnabled);
        compare(TestUtils.findByName(holder.view, "pdfButton").enabled, data.exportEnabled);
        compare(TestUtils.findByName(holder.view, "xlsxButton").enabled, data.exportEnabled);
    }

    function test_any_other_failure_shows_the_connection_page_data() {
        return views_data();
    }

    function test_any_other_failure_shows_the_connection_page(data) {
        const holder = open(data, 500, JSON.stringify({ error: "Boom" }));
        compare(holder.view.analysis.contentState, MonthViewState.ConnectionError);
        verify(TestUtils.findByName(holder.view, "errorTitle").visible);
    }

    function test_the_stand_alone_route_shows_the_current_month_without_the_menu_data() {
        return views_data();
    }

    function test_the_stand_alone_route_shows_the_current_month_without_the_menu(data) {
        const now = new Date();
        testHooks.answerBackOffice(data.path, 200, JSON.stringify({ year: now.getFullYear(),
                                                                    month: now.getMonth() + 1, items: [] }));
        Navigator.replaceAll(data.route);
        const app = createTemporaryObject(appComponent, testCase);
        const screen = TestUtils.findByName(app, "routeStack").currentItem;
        compare(screen.objectName, data.screen);
        compare(TestUtils.findByName(screen, "viewTitle").text, data.title);
        const menu = TestUtils.findByName(screen, "showMenuButton");
        verify(menu === null || !menu.visible, "no sidebar to bring back");
        const target = "/api" + data.path + "?year=" + now.getFullYear() + "&month=" + (now.getMonth() + 1);
        tryVerify(() => testHooks.backOfficeRequests().indexOf(target) >= 0, 5000, "the current month is asked for");
        tryVerify(() => TestUtils.findByName(screen, "noDataText")?.visible ?? false, 5000);
    }
}
