import QtQuick
import QtQuick.Controls
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

TestCase {
    id: testCase

    name: "SplashScreen"
    when: windowShown
    visible: true
    width: 1024
    height: 600

    Component {
        id: splashComponent

        SplashScreen { anchors.fill: parent }
    }

    Component {
        id: appComponent

        PellmoreApp { anchors.fill: parent }
    }

    function init() {
        testHooks.resetSession(null);
        testHooks.setLanguages(["en-US"]);
    }

    function cleanupTestCase() {
        testHooks.setLanguages(["en-US"]);
    }

    function test_content_data() {
        return [
            { tag: "english", languages: ["en-GB"], subtitle: "Refill Accounting" },
            { tag: "french", languages: ["fr-CA"], subtitle: "Comptabilité des rechargements" },
            { tag: "german falls back to english", languages: ["de-DE"], subtitle: "Refill Accounting" }
        ];
    }

    function test_content(data) {
        testHooks.setLanguages(data.languages);
        const splash = createTemporaryObject(splashComponent, testCase);
        const icon = TestUtils.findByName(splash, "splashIcon");
        const title = TestUtils.findByName(splash, "splashTitle");
        const subtitle = TestUtils.findByName(splash, "splashSubtitle");
        compare(title.text, "Pellmore");
        compare(subtitle.text, data.subtitle);
        compare(icon.font.pixelSize, 80);
        verify(Qt.colorEqual(icon.color, AppTheme.primary));
        verify(Qt.colorEqual(subtitle.color, AppTheme.secondaryText));
        // Gaps of 24, 8 and 32 between icon, title, subtitle and indicator.
        compare(title.y - (icon.y + icon.height), 24);
        compare(subtitle.y - (title.y + title.height), 8);
        const indicator = subtitle.parent.children[subtitle.parent.children.length - 1];
        compare(indicator.y - (subtitle.y + subtitle.height), 32);
        verify(indicator.running);
    }

    function test_routes_data() {
        return [
            { tag: "no key", key: null, route: "/pairing" },
            { tag: "empty key", key: "", route: "/pairing" },
            { tag: "key", key: "k-1", route: "/dashboard" }
        ];
    }

    function test_routes(data) {
        testHooks.resetSession(data.key);
        const app = createTemporaryObject(appComponent, testCase);
        const stack = TestUtils.findByName(app, "routeStack");
        verify(stack.currentItem.objectName === "splashScreen");
        wait(200);
        compare(Navigator.currentRoute, "/", "the splash stays half a second");
        tryCompare(Navigator, "currentRoute", data.route, 2000);
        tryCompare(stack, "busy", false);
        compare(stack.depth, 1, "replace-all navigation leaves one page");
        compare(stack.currentItem.objectName, data.route === "/pairing" ? "pairingScreen" : "dashboardScreen");
    }

    function test_unknown_route_data() {
        return [
            { tag: "english", languages: ["en-US"], title: "Page not found", text: "No page is named /reports." },
            { tag: "french", languages: ["fr-FR"], title: "Page introuvable", text: "Aucune page ne s'appelle /reports." }
        ];
    }

    // A route name no screen answers to says so, and names what was asked, in the user's language.
    function test_unknown_route(data) {
        testHooks.setLanguages(data.languages);
        const app = createTemporaryObject(appComponent, testCase);
        const stack = TestUtils.findByName(app, "routeStack");
        Navigator.replaceAll("/reports");
        tryCompare(stack, "busy", false);
        compare(stack.depth, 1);
        const page = stack.currentItem;
        compare(page.objectName, "unknownRoutePage");
        compare(TestUtils.findByName(page, "unknownRouteTitle").text, data.title);
        compare(TestUtils.findByName(page, "unknownRouteText").text, data.text);
        compare(page.Accessible.name, data.title + ". " + data.text);
    }

    function test_language_change_keeps_the_screen() {
        const splash = createTemporaryObject(splashComponent, testCase);
        const subtitle = TestUtils.findByName(splash, "splashSubtitle");
        compare(subtitle.text, "Refill Accounting");
        testHooks.setLanguages(["es-ES", "fr-FR"]);
        compare(subtitle.text, "Comptabilité des rechargements");
        verify(TestUtils.findByName(splash, "splashSubtitle") === subtitle, "the same screen, re-rendered");
        testHooks.setLanguages(["en-US"]);
        compare(subtitle.text, "Refill Accounting");
    }

    function test_theme_follows_the_dark_setting() {
        const splash = createTemporaryObject(splashComponent, testCase);
        const icon = TestUtils.findByName(splash, "splashIcon");
        const light = Qt.color(icon.color);
        testHooks.setDark(true);
        verify(AppTheme.dark);
        verify(!Qt.colorEqual(icon.color, light), "the icon changed colour with the theme");
        verify(Qt.colorEqual(icon.color, AppTheme.primary));
        verify(Qt.colorEqual(AppTheme.primaryForAccents, AppTheme.surface));
        testHooks.setDark(false);
        verify(Qt.colorEqual(icon.color, light), "and back");
        verify(Qt.colorEqual(AppTheme.primaryForAccents, AppTheme.primary));
    }
}
