import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

TestCase {
    id: testCase

    name: "ConsumptionOverview"
    when: windowShown
    visible: true
    width: 1100
    height: 700

    readonly property string path: "/results/monthly-breakdown"
    readonly property string month: JSON.stringify({
        year: 2025,
        month: 3,
        totals: [
            { item_name: "Lait", quantity: 1500, unit: "g", visit_count: 12 },
            { item_name: "Café", quantity: 950.456, unit: "g", visit_count: 4 }
        ],
        weeks: [{ week: 10, totals: [{ item_name: "Lait", quantity: 1500, unit: "g", visit_count: 12 }],
                  days: [{ date: "2025-03-03", totals: [{ item_name: "Lait", quantity: 1500, unit: "g", visit_count: 12 }] }] }]
    })

    Component {
        id: viewComponent

        Item {
            id: holder

            property alias inputs: viewInputs
            readonly property alias view: overview

            anchors.fill: parent

            ViewInputs {
                id: viewInputs

                chosenMonth: MonthChoice {
                    year: 2025
                    month: 3
                }
                canToggleSidebar: true
            }
            ConsumptionOverviewContent {
                id: overview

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
        testHooks.setLanguages(["en-US"]);
        testHooks.stopBackOffice();
    }

    function open() {
        const holder = createTemporaryObject(viewComponent, testCase);
        frameWaiter.waitForFrame(holder);
        return holder;
    }

    function state(holder) {
        return holder.view.analysis.contentState;
    }

    function loaded(holder) {
        tryVerify(() => state(holder) !== MonthViewState.Loading, 5000);
    }

    // A tile, once the panel's list has laid out the month's sections.
    function tile(holder, name) {
        tryVerify(() => TestUtils.findByName(holder.view, "tile_" + name) !== null, 2000, "tile " + name);
        return TestUtils.findByName(holder.view, "tile_" + name);
    }

    function monthRequests() {
        return testHooks.backOfficeRequests().filter(r => r.indexOf(testCase.path) >= 0);
    }

    function test_export_is_disabled_while_loading_and_after_a_failure_enabled_on_an_empty_month() {
        testHooks.answerBackOffice(path, 200, JSON.stringify({ year: 2025, month: 3, totals: [], weeks: [] }), 400);
        let holder = open();
        const exportButton = TestUtils.findByName(holder.view, "exportButton");
        compare(state(holder), MonthViewState.Loading);
        verify(TestUtils.findByName(holder.view, "loadingIndicator").visible);
        verify(!exportButton.enabled);
        loaded(holder);
        compare(state(holder), MonthViewState.NoData);
        verify(exportButton.enabled, "an empty month can be exported");
        compare(TestUtils.findByName(holder.view, "noDataText").text, "No data for this period");
        verify(TestUtils.findByName(holder.view, "noDataCard").visible, "the overview shows it in a card");

        testHooks.answerBackOffice(path, 500, JSON.stringify({ error: "Boom" }));
        holder = open();
        loaded(holder);
        verify(!TestUtils.findByName(holder.view, "exportButton").enabled);
    }

    function test_error_states_data() {
        return [
            { tag: "404 is no data", status: 404, state: MonthViewState.NoData, text: "No data for this period" },
            { tag: "500 shows the error card", status: 500, state: MonthViewState.Error,
              title: "Loading Error", text: "ApiException: 500 - Boom", retry: "Retry" },
            { tag: "500 in French", status: 500, state: MonthViewState.Error, languages: ["fr-FR"],
              title: "Erreur de chargement", text: "ApiException: 500 - Boom", retry: "Réessayer" },
            { tag: "no server shows the connection page", unreachable: true, state: MonthViewState.ConnectionError }
        ];
    }

    function test_error_states(data) {
        if (data.languages)
            testHooks.setLanguages(data.languages);
        if (data.unreachable)
            testHooks.stopBackOffice();
        else
            testHooks.answerBackOffice(path, data.status, JSON.stringify({ error: "Boom" }));
        const holder = open();
        loaded(holder);
        compare(state(holder), data.state);
        switch (data.state) {
        case MonthViewState.NoData:
            compare(TestUtils.findByName(holder.view, "noDataText").text, data.text);
            break;
        case MonthViewState.Error:
            compare(TestUtils.findByName(holder.view, "loadErrorTitle").text, data.title);
            compare(TestUtils.findByName(holder.view, "loadErrorText").text, data.text);
            compare(TestUtils.findByName(holder.view, "loadErrorRetry").text, data.retry);
            // Retry loads again.
            testHooks.answerBackOffice(path, 200, testCase.month);
            mouseClick(TestUtils.findByName(holder.view, "loadErrorRetry"));
            loaded(holder);
            compare(state(holder), MonthViewState.Data);
            break;
        case MonthViewState.ConnectionError:
            verify(TestUtils.findByName(holder.view, "errorTitle").visible);
            compare(TestUtils.findByName(holder.view, "errorTitle").text, "Server unavailable");
            break;
        }
    }

    function test_selecting_shows_the_grid_and_a_new_month_clears_it() {
        testHooks.answerBackOffice(path, 200, testCase.month);
        const holder = open();
        loaded(holder);
        compare(TestUtils.findByName(holder.view, "selectPrompt").text, "Select an ingredient to view details");
        const lait = tile(holder, "Lait");
        mouseClick(lait);
        compare(holder.view.analysis.selectedItem, "Lait");
        verify(tile(holder, "Lait") === lait, "a selection changes the tiles in place");
        tryVerify(() => TestUtils.findByName(holder.view, "summaryQuantity") !== null);
        compare(TestUtils.findByName(holder.view, "summaryQuantity").text, "1.5 kg");
        compare(TestUtils.findByName(holder.view, "summaryDetails").text, "12 visits · avg/vis 0.1 kg");
        verify(tile(holder, "Lait").selected);
        // A tile's quantity ends where its section's total does.
        frameWaiter.waitForFrame(holder);
        const total = TestUtils.findByName(holder.view, "sectionTotal");
        const quantity = TestUtils.findByName(tile(holder, "Lait"), "tileQuantity");
        compare(quantity.mapToItem(holder.view, quantity.width, 0).x, total.mapToItem(holder.view, total.width, 0).x);
        // The selection's chart asks for the eleven months before; wait for them to be counted.
        tryVerify(() => monthRequests().length === 12, 3000);

        const requests = monthRequests().length;
        holder.inputs.sidebarVisible = false;
        wait(50);
        compare(monthRequests().length, requests, "the sidebar flag does not reload");
        compare(holder.view.analysis.selectedItem, "Lait");

        holder.inputs.chosenMonth.choose(2025, 4);
        tryVerify(() => monthRequests().length === requests + 1, 3000);
        loaded(holder);
        compare(monthRequests()[requests], "/api" + testCase.path + "?year=2025&month=4");
        verify(!holder.view.analysis.hasSelection);
        verify(TestUtils.findByName(holder.view, "selectPrompt") !== null);
    }

    // A month of forty ingredients: enough for the panel to scroll.
    function longMonth() {
        const totals = [];
        for (let i = 0; i < 40; ++i)
            totals.push({ item_name: "Ingrédient " + (i < 10 ? "0" : "") + i, quantity: 100 + i, unit: "g", visit_count: 2 });
        return JSON.stringify({ year: 2025, month: 3, totals: totals, weeks: [] });
    }

    // A month kept on this computer shows at once while the back office is asked again; its answer
    // replaces the figures without a jump: the selection, the panel's scroll and the focus stay.
    function test_a_kept_month_shows_at_once_and_its_answer_keeps_selection_scroll_and_focus() {
        testHooks.keepMonths();
        testHooks.answerBackOffice(path, 200, longMonth());
        let holder = open();
        loaded(holder);
        holder.destroy();

        testHooks.answerBackOffice(path, 200, longMonth(), 1500);
        holder = open();
        tryVerify(() => state(holder) === MonthViewState.Data, 1000, "the kept copy, before the answer");
        verify(holder.view.analysis.freshnessText.startsWith("Figures of "), holder.view.analysis.freshnessText);
        const list = TestUtils.findByName(holder.view, "sectionList");
        const chosen = tile(holder, "Ingrédient 05");
        mouseClick(chosen);
        compare(holder.view.analysis.selectedItem, "Ingrédient 05");
        const focused = holder.Window.activeFocusItem;
        list.contentY = 240;
        const scrolled = list.contentY;

        tryVerify(() => holder.view.analysis.freshnessText === "", 5000, "the answer came");
        compare(state(holder), MonthViewState.Data);
        compare(holder.view.analysis.selectedItem, "Ingrédient 05");
        compare(list.contentY, scrolled);
        verify(holder.Window.activeFocusItem === focused, "the focus stays where it was");
        verify(tile(holder, "Ingrédient 05").selected);
    }

    function test_texts_in_french() {
        testHooks.setLanguages(["fr-FR"]);
        testHooks.answerBackOffice(path, 200, testCase.month);
        const holder = open();
        loaded(holder);
        compare(TestUtils.findByName(holder.view, "viewTitle").text, "Consommation");
        compare(TestUtils.findByName(holder.view, "selectPrompt").text, "Sélectionner un ingrédient pour voir le détail");
        mouseClick(tile(holder, "Lait"));
        tryVerify(() => TestUtils.findByName(holder.view, "summaryDetails") !== null);
        compare(TestUtils.findByName(holder.view, "summaryDetails").text, "12 visites · moy/vis 0.1 kg");
        compare(holder.view.analysis.grid.data(holder.view.analysis.grid.index(0, 1)), "S10");
        compare(holder.view.analysis.grid.data(holder.view.analysis.grid.index(1, 0)), "Lun");
    }

    function test_ctrl_f_focuses_the_filter_and_escape_clears_it() {
        testHooks.answerBackOffice(path, 200, testCase.month);
        const holder = open();
        loaded(holder);
        const field = TestUtils.findByName(holder.view, "filterField");
        verify(!field.activeFocus);
        keyClick(Qt.Key_F, Qt.ControlModifier);
        tryVerify(() => field.activeFocus, 2000, "Ctrl+F gives the field the focus");
        keyClick(Qt.Key_L);
        keyClick(Qt.Key_A);
        compare(holder.view.analysis.filterText, "la");
        tryVerify(() => TestUtils.findByName(holder.view, "tile_Café") === null, 2000, "Café is filtered out");
        // The list lays out its rows rewritten in place at its next frame.
        tryVerify(() => TestUtils.findByName(holder.view, "tile_Lait") !== null, 2000, "Lait stays");
        verify(TestUtils.findByName(holder.view, "clearFilterButton").visible);
        keyClick(Qt.Key_Escape);
        compare(holder.view.analysis.filterText, "");
        compare(field.text, "");
        tryVerify(() => TestUtils.findByName(holder.view, "tile_Café") !== null, 2000, "every tile is back");
    }

    function test_no_match_text_data() {
        return [
            { tag: "english", languages: ["en-US"], text: "No ingredient matches" },
            { tag: "french", languages: ["fr-FR"], text: "Aucun ingrédient ne correspond" }
        ];
    }

    function test_no_match_text(data) {
        testHooks.setLanguages(data.languages);
        testHooks.answerBackOffice(path, 200, testCase.month);
        const holder = open();
        loaded(holder);
        const noMatch = TestUtils.findByName(holder.view, "noMatchText");
        verify(!noMatch.visible);
        holder.view.analysis.filterText = "Thé";
        verify(noMatch.visible);
        compare(noMatch.text, data.text);
        mouseClick(TestUtils.findByName(holder.view, "clearFilterButton"));
        verify(!noMatch.visible);
        compare(TestUtils.findByName(holder.view, "filterField").text, "");
    }

    // While an export's file is made the window goes on, and its button turns into a spinner; the
    // dialog waits for the file.
    function test_export_button_is_busy_while_its_file_is_made() {
        testHooks.answerBackOffice(path, 200, testCase.month);
        const holder = open();
        loaded(holder);
        testHooks.setSaveAnswer(null);
        const button = TestUtils.findByName(holder.view, "pdfButton");
        const spinner = TestUtils.findByName(button, "exportSpinner");
        verify(!spinner.visible);
        testHooks.holdReadingThread();
        mouseClick(button);
        frameWaiter.waitForFrame(button);
        compare(holder.view.analysis.exporting, MonthViewState.Pdf);
        verify(spinner.visible && spinner.running);
        compare(button.text, "", "the spinner stands in for the symbol");
        compare(button.Accessible.description, "Preparing the file");
        compare(testHooks.saveRequests(), [], "no dialog before the file is made");
        if (testHooks.screenshotDir() !== "") {
            wait(300);
            grabImage(testCase).save(testHooks.screenshotDir() + "/export-busy.png");
        }

        testHooks.releaseReadingThread();
        tryVerify(() => {
            const text = TestUtils.findByName(Overlay.overlay, "snackbarText");
            return text !== null && text.visible && text.text === "Export cancelled";
        }, 3000);
        compare(testHooks.saveRequests(), ["Save as PDF|consumption_2025-03.pdf|pdf"]);
        compare(holder.view.analysis.exporting, MonthViewState.None);
        verify(!spinner.visible);
        verify(button.text !== "");
    }

    function test_export_messages_data() {
        return [
            { tag: "done", answer: "file", message: "Export completed" },
            { tag: "cancelled", answer: null, message: "Export cancelled" },
            { tag: "failed", answer: "/nonexistent-folder/march.csv", message: "Export failed: " },
            { tag: "done, French", answer: "file", message: "Export terminé", languages: ["fr-FR"] },
            { tag: "failed, French", answer: "/nonexistent-folder/march.csv", message: "Échec de l'export : ",
              languages: ["fr-FR"] }
        ];
    }

    function test_export_messages(data) {
        if (data.languages)
            testHooks.setLanguages(data.languages);
        testHooks.answerBackOffice(path, 200, testCase.month);
        const holder = open();
        loaded(holder);
        const file = testHooks.screenshotDir() !== "" ? testHooks.screenshotDir() + "/export-test.csv" : "/tmp/pellmore-export-test.csv";
        testHooks.setSaveAnswer(data.answer === "file" ? file : data.answer);
        mouseClick(TestUtils.findByName(holder.view, "exportButton"));
        // The file is made on the reading thread: the message comes after the click has returned.
        let text = null;
        tryVerify(() => {
            text = TestUtils.findByName(Overlay.overlay, "snackbarText");
            return text !== null && text.visible && text.text.startsWith(data.message);
        }, 3000);
        compare(testHooks.saveRequests(), ["Exporter en CSV|consumption_2025-03.csv|csv"]);
        if (data.answer === "file")
            verify(testHooks.readFile(file).startsWith("Category,Item,Week,Quantity,Unit,Visits\r\n,Lait,TOTAL,1500.0,g,12"));
        tryVerify(() => !text.visible, 3000, "the message goes away after 2 seconds");
    }
}
