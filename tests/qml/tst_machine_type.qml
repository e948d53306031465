import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

TestCase {
    id: testCase

    name: "MachineTypeView"
    when: windowShown
    visible: true
    width: 1200
    height: 800

    readonly property string path: "/results/monthly-breakdown-by-machine-type"
    readonly property string month: JSON.stringify({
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
    })

    Component {
        id: viewComponent

        Item {
            property alias inputs: viewInputs
            readonly property alias view: machineTypeView

            anchors.fill: parent

            ViewInputs {
                id: viewInputs

                year: 2025
                month: 3
            }
            ByMachineTypeContent {
                id: machineTypeView

                anchors.fill: parent
                inputs: viewInputs
            }
        }
    }

    function init() {
        testHooks.resetSession("k-1");
        testHooks.setLanguages(["en-US"]);
        testHooks.serveBackOffice();
    }

    function cleanupTestCase() {
        testHooks.stopBackOffice();
    }

    function open(status, body) {
        testHooks.answerBackOffice(testCase.path, status, body);
        const holder = createTemporaryObject(viewComponent, testCase);
        tryVerify(() => holder.view.analysis.contentState !== AnalysisViewState.Loading, 5000);
        waitForRendering(holder);
        return holder;
    }

    function gridCell(holder, row, column) {
        waitForRendering(holder);
        const grid = TestUtils.findByName(holder.view, "typeWeekGrid");
        verify(grid !== null, "the grid is shown");
        return grid.itemAtCell(Qt.point(column, row));
    }

    // The panel's tiles are laid out again when the selection changes: click once they are.
    function clickTile(holder, name) {
        waitForRendering(holder);
        mouseClick(TestUtils.findByName(holder.view, "tile_" + name));
        tryCompare(holder.view.analysis, "selectedItem", name);
    }

    function test_a_cell_opens_switches_and_closes_the_drill_down() {
        const holder = open(200, testCase.month);
        const state = holder.view.analysis;
        clickTile(holder, "Café");
        tryVerify(() => state.hasGrid);
        compare(TestUtils.findByName(holder.view, "summaryDetails").text, "6 visits · avg/vis 0.3 kg · 2 types");
        const heading = TestUtils.findByName(holder.view, "drillDownHeading");
        verify(!heading.visible);

        mouseClick(gridCell(holder, 1, 1));
        tryVerify(() => heading.visible);
        compare(TestUtils.findByName(holder.view, "drillDownTitle").text, "Espresso · W10");
        compare(TestUtils.findByName(holder.view, "drillDownDetails").text, "700 g · 1 mach. · 3 visits");
        compare(state.chosenMachineType, "Espresso");
        tryVerify(() => TestUtils.sameColor(gridCell(holder, 1, 0).color, Qt.alpha(AppTheme.primary, 0.08)), 2000,
                  "the row of the chosen cell is highlighted");
        tryVerify(() => TestUtils.findByName(holder.view, "machineTitle") !== null);
        compare(TestUtils.findByName(holder.view, "machineTitle").text, "SN-1");

        mouseClick(gridCell(holder, 1, 2));
        tryCompare(TestUtils.findByName(holder.view, "drillDownTitle"), "text", "Espresso · W11");

        mouseClick(gridCell(holder, 1, 2));
        tryVerify(() => !heading.visible);
        compare(state.chosenMachineType, "");
        tryVerify(() => TestUtils.sameColor(gridCell(holder, 1, 0).color, "transparent"), 2000, "no highlight any more");
    }

    function test_another_ingredient_or_month_clears_the_choice() {
        const holder = open(200, testCase.month);
        const state = holder.view.analysis;
        clickTile(holder, "Café");
        tryVerify(() => state.hasGrid);
        mouseClick(gridCell(holder, 1, 1));
        tryVerify(() => state.hasDrillDown);

        clickTile(holder, "Thé");
        verify(!state.hasDrillDown);
        compare(TestUtils.findByName(holder.view, "noGridText").text, "No data for this period");

        clickTile(holder, "Café");
        tryVerify(() => state.hasGrid);
        mouseClick(gridCell(holder, 1, 1));
        tryVerify(() => state.hasDrillDown);
        holder.inputs.month = 4;
        tryVerify(() => state.selectedItem === "" && !state.hasDrillDown, 3000);
    }

    function test_no_data_data() {
        return [
            { tag: "404: no data, nothing to export", status: 404, body: JSON.stringify({ error: "none" }),
              exportEnabled: false },
            { tag: "an empty month: no data, its header can be exported", status: 200,
              body: JSON.stringify({ year: 2025, month: 3, items: [] }), exportEnabled: true }
        ];
    }

    function test_no_data(data) {
        const holder = open(data.status, data.body);
        compare(holder.view.analysis.contentState, AnalysisViewState.NoData);
        compare(TestUtils.findByName(holder.view, "noDataText").text, "No data for this period");
        compare(TestUtils.findByName(holder.view, "exportButton").enabled, data.exportEnabled);
    }

    function test_any_other_failure_shows_the_connection_page() {
        const holder = open(500, JSON.stringify({ error: "Boom" }));
        compare(holder.view.analysis.contentState, AnalysisViewState.ConnectionError);
        verify(TestUtils.findByName(holder.view, "errorTitle").visible);
    }
}
