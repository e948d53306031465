import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore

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

    function findByName(item, objectName) {
        if (!item)
            return null;
        if (item.objectName === objectName)
            return item;
        const kids = item.children ? item.children : [];
        for (let i = 0; i < kids.length; ++i) {
            const found = findByName(kids[i], objectName);
            if (found)
                return found;
        }
        if (item.contentItem && item.contentItem !== item) {
            const found = findByName(item.contentItem, objectName);
            if (found)
                return found;
        }
        return null;
    }

    function visibleByName(root, objectName) {
        const item = findByName(root, objectName);
        return item !== null && item.visible && item.width > 0;
    }

    // A new screen, laid out and drawn, so that clicks land where its controls are.
    function createScreen() {
        const screen = createTemporaryObject(dashboardComponent, testCase);
        waitForRendering(screen);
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
        const sidebar = findByName(screen, "sidebar");
        verify(sidebar.visible);
        verify(!visibleByName(screen.currentView, "showMenuButton"));

        keyClick(Qt.Key_B, Qt.ControlModifier);
        verify(!sidebar.visible);
        verify(visibleByName(screen.currentView, "showMenuButton"));

        keyClick(Qt.Key_B, Qt.ControlModifier | Qt.ShiftModifier);
        verify(!sidebar.visible, "another modifier is another shortcut");

        mouseClick(findByName(screen.currentView, "showMenuButton"));
        verify(sidebar.visible);

        mouseClick(findByName(sidebar, "hideMenuButton"));
        verify(!sidebar.visible);
        keyClick(Qt.Key_B, Qt.ControlModifier);
        verify(sidebar.visible);
    }

    function test_each_view_offers_show_menu_when_the_sidebar_is_hidden() {
        const screen = createScreen();
        screen.dashboard.hideSidebar();
        for (let index = 0; index <= 4; ++index) {
            screen.dashboard.selectView(index);
            verify(visibleByName(screen.currentView, "showMenuButton"), "view " + index);
        }
    }

    function test_cards_switch_the_view_and_select_the_sidebar_entry() {
        const screen = createScreen();
        mouseClick(findByName(screen.currentView, "machineTypeCard"));
        compare(screen.dashboard.selectedIndex, 2);
        compare(findByName(screen.currentView, "viewTitle").text, "Analysis by Machine Type");
        const placeholder = findByName(screen.currentView, "placeholderInputs");
        verify(placeholder.text.indexOf("month " + screen.dashboard.selectedMonth) >= 0);
    }

    function test_hiding_the_sidebar_keeps_the_view_switching_recreates_it() {
        const screen = createScreen();
        screen.dashboard.selectView(1);
        const view = screen.currentView;
        screen.dashboard.toggleSidebar();
        verify(screen.currentView === view, "the same view, rebound");
        compare(view.sidebarVisible, false);
        screen.dashboard.selectView(4);
        screen.dashboard.selectView(1);
        verify(screen.currentView !== view, "a new view after switching away and back");
    }

    function test_month_selector() {
        const screen = createScreen();
        const next = findByName(screen, "nextMonthButton");
        const label = findByName(screen, "monthLabel");
        verify(!next.enabled, "the current month is the limit");
        mouseClick(findByName(screen, "previousMonthButton"));
        verify(next.enabled);
        mouseClick(next);
        verify(!next.enabled);

        while (screen.dashboard.selectedMonth !== 1)
            screen.dashboard.previousMonth();
        testHooks.setLanguages(["fr-FR"]);
        compare(label.text, "Janvier " + screen.dashboard.selectedYear);
        testHooks.setLanguages(["en-GB"]);
        compare(label.text, "January " + screen.dashboard.selectedYear);
    }

    function test_employee_line() {
        const screen = createScreen();
        const line = findByName(screen, "employeeLine");
        verify(!line.visible);
        compare(line.height, 0);
        testHooks.setEmployeeName("Élodie Marchand");
        verify(line.visible);
        compare(findByName(screen, "employeeName").text, "Élodie Marchand");
    }

    function test_logout_dialog_cancel_and_outside_click_keep_the_session() {
        const screen = createScreen();
        const dialog = findByName(screen, "sidebar").logoutDialog;

        mouseClick(findByName(screen, "logoutEntry"));
        tryCompare(dialog, "opened", true);
        compare(dialog.title, "Confirm Logout");
        mouseClick(findByName(dialog.footer, "logoutCancelButton"));
        tryCompare(dialog, "visible", false);
        verify(testHooks.hasApiKey());

        mouseClick(findByName(screen, "logoutEntry"));
        tryCompare(dialog, "opened", true);
        mouseClick(testCase, 5, testCase.height - 5);
        tryCompare(dialog, "visible", false);
        verify(testHooks.hasApiKey());
        compare(Navigator.currentRoute, "/");
    }

    function test_logout_returns_to_pairing_with_the_key_gone() {
        testHooks.setEmployeeName("Zoé");
        const app = createTemporaryObject(appComponent, testCase);
        Navigator.replaceAll("/dashboard");
        const stack = findByName(app, "routeStack");
        tryCompare(stack, "busy", false);
        const screen = stack.currentItem;
        compare(screen.objectName, "dashboardScreen");
        const dialog = findByName(screen, "sidebar").logoutDialog;

        mouseClick(findByName(screen, "logoutEntry"));
        tryCompare(dialog, "opened", true);
        mouseClick(findByName(dialog.footer, "logoutConfirmButton"));
        tryCompare(Navigator, "currentRoute", "/pairing");
        verify(!testHooks.hasApiKey());
        verify(!testHooks.storedApiKey());
        compare(AuthController.employee_name, "");
    }

    function test_about_copy_and_mail_link() {
        const screen = createScreen();
        screen.dashboard.selectView(4);
        const about = screen.currentView;
        compare(findByName(about, "viewTitle").text, "About");
        mouseClick(findByName(about, "copyButton"));
        compare(testHooks.clipboardText(), "contact@pellmore.example");
        const snackbarText = findByName(Overlay.overlay, "snackbarText");
        verify(snackbarText !== null);
        compare(snackbarText.text, "Email copied");
        tryVerify(() => !snackbarText.visible, 3000, "the message goes away after 2 seconds");

        mouseClick(findByName(about, "sendButton"));
        compare(testHooks.openedUrls(), ["mailto:contact@pellmore.example?subject=Pellmore"]);
    }

    function test_about_cards_are_at_most_600_wide_and_centred() {
        const screen = createScreen();
        screen.dashboard.selectView(4);
        const cards = findByName(screen.currentView, "aboutCards");
        compare(cards.width, 600);
        screen.dashboard.hideSidebar();
        compare(cards.width, 600);
        fuzzyCompare(cards.x + cards.width / 2, cards.parent.width / 2, 1);
    }

    function test_texts_data() {
        return [
            { tag: "en", languages: ["en-US"], title: "Dashboard", card: "Consumption", logout: "Logout" },
            { tag: "fr", languages: ["fr-FR"], title: "Tableau de bord", card: "Consommation", logout: "Déconnexion" }
        ];
    }

    function test_texts(data) {
        testHooks.setLanguages(data.languages);
        const screen = createScreen();
        compare(findByName(screen.currentView, "viewTitle").text, data.title);
        compare(findByName(findByName(screen.currentView, "consumptionCard"), "cardTitle").text, data.card);
        compare(findByName(findByName(screen, "logoutEntry"), "navLabel").text, data.logout);
    }
}
