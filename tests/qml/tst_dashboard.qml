import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

TestCase {
    id: testCase

    name: "Dashboard"
    when: windowShown
    visible: true
    width: 1100
    height: 700

    Component {
        id: dashboardComponent

        DashboardScreen { anchors.fill: parent }
    }

    Component {
        id: appComponent

        PellmoreApp { anchors.fill: parent }
    }

    function visibleByName(root, objectName) {
        const item = TestUtils.findByName(root, objectName);
        return item !== null && item.visible && item.width > 0;
    }

    // A new screen, laid out and drawn, so that clicks land where its controls are.
    function createScreen() {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        frameWaiter.waitForFrame(screen);
        return screen;
    }

    function init() {
        testHooks.resetSession("k-1");
        testHooks.setLanguages(["en-US"]);
    }

    function cleanupTestCase() {
        testHooks.setLanguages(["en-US"]);
    }

    function test_control_b_toggles_the_sidebar_and_show_menu_brings_it_back() {
        const screen = createScreen();
        const sidebar = TestUtils.findByName(screen, "sidebar");
        verify(sidebar.visible);
        verify(!visibleByName(screen.currentView, "showMenuButton"));

        keyClick(Qt.Key_B, Qt.ControlModifier);
        verify(!sidebar.visible);
        verify(visibleByName(screen.currentView, "showMenuButton"));

        keyClick(Qt.Key_B, Qt.ControlModifier | Qt.ShiftModifier);
        verify(!sidebar.visible, "another modifier is another shortcut");

        mouseClick(TestUtils.findByName(screen.currentView, "showMenuButton"));
        verify(sidebar.visible);

        mouseClick(TestUtils.findByName(sidebar, "hideMenuButton"));
        verify(!sidebar.visible);
        keyClick(Qt.Key_B, Qt.ControlModifier);
        verify(sidebar.visible);
    }

    function test_each_view_offers_show_menu_when_the_sidebar_is_hidden() {
        const screen = createScreen();
        screen.dashboard.hideSidebar();
        for (const name of ["home", "consumption", "machineType", "operator", "unusual", "forecast", "about"]) {
            screen.dashboard.selectView(name);
            verify(visibleByName(screen.currentView, "showMenuButton"), name);
        }
    }

    function test_cards_switch_the_view_and_select_the_sidebar_entry() {
        const screen = createScreen();
        const sidebar = TestUtils.findByName(screen, "sidebar");
        const entry = TestUtils.findByName(sidebar, "operatorEntry");
        const home = TestUtils.findByName(sidebar, "homeEntry");
        verify(home.selected);
        verify(!entry.selected);
        mouseClick(TestUtils.findByName(screen.currentView, "operatorCard"));
        compare(screen.dashboard.selectedView, "operator");
        compare(TestUtils.findByName(screen.currentView, "viewTitle").text, "Analysis by Operator");
        compare(screen.currentView.analysis.chosenMonth.month, screen.dashboard.chosenMonth.month);

        // The entry shows it: full white and bold on a lighter background; the others do not.
        verify(entry.selected);
        verify(!home.selected);
        const label = TestUtils.findByName(entry, "navLabel");
        verify(label.font.bold);
        verify(Qt.colorEqual(label.color, "white"));
        verify(TestUtils.sameColor(entry.background.color, Qt.rgba(1, 1, 1, 0.10)), "background " + entry.background.color);
        const homeLabel = TestUtils.findByName(home, "navLabel");
        verify(!homeLabel.font.bold);
        verify(TestUtils.sameColor(homeLabel.color, AppTheme.onSidebarMuted), "label " + homeLabel.color);
    }

    function test_sidebar_entries_switch_the_view() {
        const screen = createScreen();
        const sidebar = TestUtils.findByName(screen, "sidebar");
        mouseClick(TestUtils.findByName(sidebar, "operatorEntry"));
        compare(screen.dashboard.selectedView, "operator");
        compare(TestUtils.findByName(screen.currentView, "viewTitle").text, "Analysis by Operator");
        mouseClick(TestUtils.findByName(sidebar, "aboutEntry"));
        compare(screen.dashboard.selectedView, "about");
        compare(TestUtils.findByName(screen.currentView, "viewTitle").text, "About");
    }

    function test_a_language_switch_keeps_the_view_and_the_month() {
        const screen = createScreen();
        screen.dashboard.selectView("operator");
        screen.dashboard.chosenMonth.previous();
        const view = screen.currentView;
        const month = screen.dashboard.chosenMonth.month;
        testHooks.setLanguages(["fr-FR"]);
        verify(screen.currentView === view, "the same view");
        compare(screen.dashboard.selectedView, "operator");
        compare(screen.dashboard.chosenMonth.month, month);
        compare(TestUtils.findByName(view, "viewTitle").text, "Analyse par opérateur");
        compare(view.analysis.chosenMonth.month, month);
    }

    function test_cards_wrap_in_a_narrow_window() {
        const screen = createScreen();
        const first = TestUtils.findByName(screen.currentView, "consumptionCard");
        const last = TestUtils.findByName(screen.currentView, "operatorCard");
        compare(first.y, last.y, "one row in a wide window");
        testCase.width = 700;
        // The cards flow again at the next polish of the view.
        tryVerify(() => last.y > first.y, 2000, "the last card moves to another row");
        verify(last.x + last.width <= screen.currentView.width);
        testCase.width = 1100;
    }

    function test_the_forward_chevron_is_faint_white_when_disabled() {
        const screen = createScreen();
        const next = TestUtils.findByName(screen, "nextMonthButton");
        const symbol = TestUtils.findByName(next, "nextMonthSymbol");
        verify(!next.enabled);
        verify(TestUtils.sameColor(symbol.color, Qt.rgba(1, 1, 1, 0.24)), "symbol " + symbol.color);
        screen.dashboard.chosenMonth.previous();
        verify(next.enabled);
        verify(TestUtils.sameColor(symbol.color, AppTheme.onSidebarMuted), "symbol " + symbol.color);
    }

    function test_hiding_the_sidebar_keeps_the_view_switching_recreates_it() {
        const screen = createScreen();
        screen.dashboard.selectView("consumption");
        const view = screen.currentView;
        screen.dashboard.toggleSidebar();
        verify(screen.currentView === view, "the same view, rebound");
        compare(view.inputs.sidebarVisible, false);
        screen.dashboard.selectView("about");
        screen.dashboard.selectView("consumption");
        verify(screen.currentView !== view, "a new view after switching away and back");
    }

    // The demo back office plants unusual refills in February 2026.
    function test_an_unusual_refill_opens_its_ingredient_by_operator_on_the_same_month() {
        testHooks.serveDemoBackOffice(false);
        const screen = createScreen();
        screen.dashboard.chosenMonth.choose(2026, 2);
        mouseClick(TestUtils.findByName(screen, "unusualEntry"));
        const view = screen.currentView;
        tryVerify(() => view.unusual.contentState === MonthViewState.Data, 10000);
        const list = TestUtils.findByName(view, "unusualList");
        tryVerify(() => list.count > 0 && list.itemAtIndex(0) !== null, 5000);
        const row = list.itemAtIndex(0);
        const itemName = row.itemName;
        mouseClick(row);
        compare(screen.dashboard.selectedView, "operator");
        const byOperator = screen.currentView;
        tryVerify(() => byOperator.analysis.hasSelection, 10000);
        compare(byOperator.analysis.selectedItem, itemName);
        compare(byOperator.analysis.chosenMonth.month, 2);
        compare(byOperator.analysis.chosenMonth.year, 2026);
    }

    function test_month_selector() {
        const screen = createScreen();
        const next = TestUtils.findByName(screen, "nextMonthButton");
        const label = TestUtils.findByName(screen, "monthLabel");
        verify(!next.enabled, "the current month is the limit");
        mouseClick(TestUtils.findByName(screen, "previousMonthButton"));
        verify(next.enabled);
        mouseClick(next);
        verify(!next.enabled);

        while (screen.dashboard.chosenMonth.month !== 1)
            screen.dashboard.chosenMonth.previous();
        testHooks.setLanguages(["fr-FR"]);
        compare(label.text, "Janvier " + screen.dashboard.chosenMonth.year);
        testHooks.setLanguages(["en-GB"]);
        compare(label.text, "January " + screen.dashboard.chosenMonth.year);
    }

    function test_employee_line() {
        const screen = createScreen();
        const line = TestUtils.findByName(screen, "employeeLine");
        verify(!line.visible);
        compare(line.height, 0);
        testHooks.startSession("k-1", "Élodie Marchand");
        verify(line.visible);
        compare(TestUtils.findByName(screen, "employeeName").text, "Élodie Marchand");
    }

    // Opening the dashboard makes its first view once, not a second time over the first.
    function test_the_first_view_is_made_once() {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        const content = TestUtils.findByName(screen, "dashboardContent");
        compare(content.children.length, 1, "views under the dashboard's content: " + content.children);
        verify(content.children[0] === screen.currentView);
    }

    function test_logout_dialog_cancel_and_outside_click_keep_the_session() {
        const screen = createScreen();
        const dialog = TestUtils.findByName(screen, "sidebar").logoutDialog;

        mouseClick(TestUtils.findByName(screen, "logoutEntry"));
        tryCompare(dialog, "opened", true);
        compare(dialog.title, "Confirm Logout");
        mouseClick(TestUtils.findByName(dialog.footer, "logoutCancelButton"));
        tryCompare(dialog, "visible", false);
        verify(testHooks.hasApiKey());

        mouseClick(TestUtils.findByName(screen, "logoutEntry"));
        tryCompare(dialog, "opened", true);
        mouseClick(testCase, 5, testCase.height - 5);
        tryCompare(dialog, "visible", false);
        verify(testHooks.hasApiKey());
        compare(Navigator.currentRoute, "/");
    }

    function test_logout_returns_to_pairing_with_the_key_gone_then_a_new_activation_shows_its_name() {
        testHooks.startSession("k-1", "Zoé");
        const app = createTemporaryObject(appComponent, testCase);
        Navigator.replaceAll("/dashboard");
        const stack = TestUtils.findByName(app, "routeStack");
        tryCompare(stack, "busy", false);
        const screen = stack.currentItem;
        compare(screen.objectName, "dashboardScreen");
        const dialog = TestUtils.findByName(screen, "sidebar").logoutDialog;

        mouseClick(TestUtils.findByName(screen, "logoutEntry"));
        tryCompare(dialog, "opened", true);
        mouseClick(TestUtils.findByName(dialog.footer, "logoutConfirmButton"));
        tryCompare(Navigator, "currentRoute", "/pairing");
        verify(!testHooks.hasApiKey());
        verify(!testHooks.storedApiKey());
        compare(AuthController.employee_name, "");

        // Another employee activates the device: the new dashboard shows the new name.
        testHooks.startSession("k-2", "Ada Lovelace");
        tryCompare(Navigator, "currentRoute", "/dashboard");
        tryCompare(stack, "busy", false);
        compare(TestUtils.findByName(stack.currentItem, "employeeName").text, "Ada Lovelace");
    }

    function test_about_copy_and_mail_link() {
        const screen = createScreen();
        screen.dashboard.selectView("about");
        const about = screen.currentView;
        compare(TestUtils.findByName(about, "viewTitle").text, "About");
        mouseClick(TestUtils.findByName(about, "copyButton"));
        compare(testHooks.clipboardText(), "contact@pellmore.example");
        const snackbarText = TestUtils.findByName(Overlay.overlay, "snackbarText");
        verify(snackbarText !== null);
        compare(snackbarText.text, "Email copied");
        tryVerify(() => !snackbarText.visible, 3000, "the message goes away after 2 seconds");

        mouseClick(TestUtils.findByName(about, "sendButton"));
        compare(testHooks.openedUrls(), ["mailto:contact@pellmore.example?subject=Pellmore"]);
    }

    // The months kept on this computer: About says how much, and its button forgets them.
    function test_about_says_how_much_is_kept_and_forgets_it() {
        testHooks.keepMonths();
        testHooks.serveDemoBackOffice(false);
        const screen = createScreen();
        screen.dashboard.chosenMonth.choose(2026, 2);
        screen.dashboard.selectView("consumption");
        const view = screen.currentView;
        tryVerify(() => view.analysis.contentState === MonthViewState.Data, 10000);
        screen.dashboard.selectView("about");
        const about = screen.currentView;
        const size = TestUtils.findByName(about, "keptMonthsSize");
        verify(size.text.endsWith(" of figures kept, to open months at once and to show them through an outage."),
               size.text);
        const forget = TestUtils.findByName(about, "forgetKeptMonthsButton");
        verify(forget.enabled);
        // The card is below the fold of the test's window: pressed without scrolling to it.
        forget.clicked();
        compare(size.text, "No months are kept on this computer.");
        verify(!forget.enabled);
        compare(TestUtils.findByName(Overlay.overlay, "snackbarText").text, "Kept months forgotten");
    }

    function test_about_cards_are_at_most_600_wide_and_centred() {
        const screen = createScreen();
        screen.dashboard.selectView("about");
        const cards = TestUtils.findByName(screen.currentView, "aboutCards");
        compare(cards.width, 600);
        screen.dashboard.hideSidebar();
        compare(cards.width, 600);
        fuzzyCompare(cards.x + cards.width / 2, cards.parent.width / 2, 1);
    }

    function test_texts_data() {
        return [
            { tag: "en", languages: ["en-US"], title: "Dashboard", card: "Consumption",
              entries: { home: "Dashboard", consumption: "Consumption", machineType: "By Machine Type",
                         operator: "By Operator", about: "About" },
              logout: "Logout", dialogTitle: "Confirm Logout", question: "Are you sure you want to logout?",
              cancel: "Cancel", aboutTitle: "About", copy: "Copy", send: "Send",
              description: "Desktop application for viewing and analyzing ingredient consumption of coffee machines. Track refills by machine, by operator, and export your data to CSV." },
            { tag: "fr", languages: ["fr-FR"], title: "Tableau de bord", card: "Consommation",
              entries: { home: "Tableau de bord", consumption: "Consommation", machineType: "Par type de machine",
                         operator: "Par opérateur", about: "À propos" },
              logout: "Déconnexion", dialogTitle: "Confirmer la déconnexion",
              question: "Voulez-vous vraiment vous déconnecter ?", cancel: "Annuler", aboutTitle: "À propos",
              copy: "Copier", send: "Envoyer",
              description: "Application desktop pour consulter et analyser les consommations d'ingrédients des machines à café. Suivez les rechargements par machine, par opérateur, et exportez vos données en CSV." }
        ];
    }

    function test_texts(data) {
        testHooks.setLanguages(data.languages);
        const screen = createScreen();
        compare(TestUtils.findByName(screen.currentView, "viewTitle").text, data.title);
        compare(TestUtils.findByName(TestUtils.findByName(screen.currentView, "consumptionCard"), "cardTitle").text, data.card);
        const sidebar = TestUtils.findByName(screen, "sidebar");
        for (const name in data.entries)
            compare(TestUtils.findByName(TestUtils.findByName(sidebar, name + "Entry"), "navLabel").text, data.entries[name]);
        compare(TestUtils.findByName(TestUtils.findByName(sidebar, "logoutEntry"), "navLabel").text, data.logout);

        const dialog = sidebar.logoutDialog;
        dialog.open();
        tryCompare(dialog, "opened", true);
        compare(dialog.title, data.dialogTitle);
        compare(TestUtils.findByName(dialog.contentItem, "logoutQuestion").text, data.question);
        compare(TestUtils.findByName(dialog.footer, "logoutCancelButton").text, data.cancel);
        compare(TestUtils.findByName(dialog.footer, "logoutConfirmButton").text, data.logout);
        dialog.close();
        tryCompare(dialog, "visible", false);

        screen.dashboard.selectView("about");
        const about = screen.currentView;
        compare(TestUtils.findByName(about, "viewTitle").text, data.aboutTitle);
        compare(TestUtils.findByName(about, "aboutDescription").text, data.description);
        compare(TestUtils.findByName(about, "copyButton").text, data.copy);
        compare(TestUtils.findByName(about, "sendButton").text, data.send);
    }
}
