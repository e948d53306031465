import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

TestCase {
    id: testCase

    name: "PairingScreen"
    when: windowShown
    // A test case is hidden by default; the screen must be shown to take clicks.
    visible: true
    width: 1024
    height: 700

    readonly property color red: Material.color(Material.Red)
    readonly property color green: Material.color(Material.Green)

    Component {
        id: screenComponent

        PairingScreen { anchors.fill: parent }
    }

    // The screen inside the style's colours as the main window sets them.
    Component {
        id: styledScreenComponent

        Item {
            readonly property alias screen: styledScreen

            anchors.fill: parent
            Material.theme: AppTheme.dark ? Material.Dark : Material.Light
            Material.primary: AppTheme.primary
            Material.accent: AppTheme.primary
            Material.background: AppTheme.background
            Material.foreground: AppTheme.onBackground

            PairingScreen {
                id: styledScreen

                anchors.fill: parent
            }
        }
    }

    // A screen on the "/pairing" route, as the route table shows it.
    function openScreen() {
        Navigator.replaceAll("/pairing");
        return createTemporaryObject(screenComponent, testCase);
    }

    // The screen's views by the names of their items ("<name>View").
    readonly property var views: ({
            progress: PairingController.Progress,
            waiting: PairingController.Waiting,
            success: PairingController.Success,
            failure: PairingController.Failure
        })

    function waitForView(screen, view) {
        tryCompare(screen, "view", testCase.views[view], 5000);
        return TestUtils.findByName(screen, view + "View");
    }

    // The house's raised button, as the error page has it: primary fill, 24/12 padding, radius 8.
    function verifyRaisedButton(button) {
        compare(button.leftPadding, 24);
        compare(button.rightPadding, 24);
        compare(button.topPadding, 12);
        compare(button.bottomPadding, 12);
        compare(button.background.radius, 8);
        verify(Qt.colorEqual(button.background.color, AppTheme.primary));
    }

    function init() {
        testHooks.resetSession(null);
        pairingHooks.preparePairing();
        testHooks.setLanguages(["en-US"]);
    }

    function cleanupTestCase() {
        testHooks.setLanguages(["en-US"]);
    }

    function test_states_data() {
        const en = ["en-US"], fr = ["fr-FR"];
        return [
            { tag: "starting, english", languages: en, view: "progress", delays: [2000, 0],
                title: "Device Activation", text: "Starting activation..." },
            { tag: "starting, french", languages: fr, view: "progress", delays: [2000, 0],
                title: "Activation appareil", text: "Activation en cours..." },
            { tag: "claiming, english", languages: en, view: "progress", decide: "APPROVED", delays: [0, 2000],
                state: Pairing.Claiming, text: "Retrieving credentials..." },
            { tag: "claiming, french", languages: fr, view: "progress", decide: "APPROVED", delays: [0, 2000],
                state: Pairing.Claiming, text: "Récupération des identifiants..." },
            { tag: "waiting, english", languages: en, view: "waiting",
                text: "Give this code to your administrator to activate this device." },
            { tag: "waiting, french", languages: fr, view: "waiting",
                text: "Communiquez ce code à votre administrateur pour activer cet appareil." },
            { tag: "rejected, english", languages: en, view: "failure", decide: "REJECTED",
                text: "Activation rejected by administrator.", retry: "Retry" },
            { tag: "rejected, french", languages: fr, view: "failure", decide: "REJECTED",
                text: "Activation refusée par l'administrateur.", retry: "Réessayer" },
            { tag: "expired, english", languages: en, view: "failure", decide: "EXPIRED",
                text: "Activation code expired.", retry: "Retry" },
            { tag: "expired, french", languages: fr, view: "failure", decide: "EXPIRED",
                text: "Code d'activation expiré.", retry: "Réessayer" },
            { tag: "error, french shows the message unchanged", languages: fr, view: "failure",
                failStart: [503, "maintenance"], text: "Failed to start pairing session: 503 maintenance",
                retry: "Réessayer" },
            // The keychain refuses the key: the success stays, with the reason and a new attempt.
            { tag: "completed, keychain refuses, english", languages: en, view: "success", decide: "APPROVED",
                keychainFails: true, text: "Activation successful!",
                storing: "The credentials could not be saved on this computer: fake keychain: write refused",
                retry: "Retry" },
            { tag: "completed, keychain refuses, french", languages: fr, view: "success", decide: "APPROVED",
                keychainFails: true, text: "Activation réussie !",
                storing: "Les identifiants n'ont pas pu être enregistrés sur cet ordinateur : fake keychain: write refused",
                retry: "Réessayer" }
        ];
    }

    function test_states(data) {
        testHooks.setLanguages(data.languages);
        if (data.delays)
            pairingHooks.setPairingDelays(data.delays[0], data.delays[1]);
        if (data.decide)
            pairingHooks.decidePairing(data.decide);
        if (data.failStart)
            pairingHooks.failPairingStart(data.failStart[0], data.failStart[1]);
        pairingHooks.failKeychainWrites(!!data.keychainFails);
        const screen = openScreen();
        if (data.state)
            tryCompare(screen, "pairingState", data.state, 5000);
        const view = waitForView(screen, data.view);
        verify(view, "view " + data.view);
        if (data.title) {
            compare(TestUtils.findByName(screen, "pairingTitle").text, data.title);
            compare(screen.header.Material.elevation, 0, "a title bar casts no shadow");
        }

        switch (data.view) {
        case "progress":
            compare(TestUtils.findByName(view, "progressText").text, data.text);
            break;
        case "waiting":
            compare(TestUtils.findByName(view, "instruction").text, data.text);
            compare(TestUtils.findByName(view, "pairingCode").text, "ABC 123");
            verify(/^\d+:\d\d$/.test(TestUtils.findByName(view, "countdown").text));
            break;
        case "failure":
            compare(TestUtils.findByName(view, "failureText").text, data.text);
            compare(TestUtils.findByName(view, "retryButton").text, data.retry);
            verifyRaisedButton(TestUtils.findByName(view, "retryButton"));
            verify(Qt.colorEqual(TestUtils.findByName(view, "failureSymbol").color, red));
            break;
        case "success":
            compare(TestUtils.findByName(view, "successText").text, data.text);
            verify(Qt.colorEqual(TestUtils.findByName(view, "successSymbol").color, green));
            const storing = TestUtils.findByName(view, "storingFailure");
            tryCompare(storing, "visible", true);
            compare(TestUtils.findByName(view, "storingFailureText").text, data.storing);
            compare(TestUtils.findByName(view, "storingRetryButton").text, data.retry);
            verifyRaisedButton(TestUtils.findByName(view, "storingRetryButton"));
            compare(Navigator.currentRoute, "/pairing", "the dashboard stays closed");
            compare(pairingHooks.storedPreference("employee_name"), undefined);
            break;
        }
    }

    function test_waiting_layout() {
        const screen = openScreen();
        const view = waitForView(screen, "waiting");
        const instruction = TestUtils.findByName(view, "instruction");
        const box = TestUtils.findByName(view, "codeBox");
        const code = TestUtils.findByName(view, "pairingCode");
        const countdown = TestUtils.findByName(view, "countdown");
        const bar = TestUtils.findByName(view, "waitingProgress");
        compare(instruction.font.pixelSize, 16);
        compare(instruction.horizontalAlignment, Text.AlignHCenter);
        compare(code.font.pixelSize, 48);
        verify(code.font.bold);
        compare(code.font.letterSpacing, 12);
        verify(Qt.colorEqual(code.color, AppTheme.primary));
        compare(box.radius, 16);
        compare(box.width - code.implicitWidth, 64);
        compare(box.height - code.implicitHeight, 48);
        verify(Qt.colorEqual(box.color, Qt.alpha(AppTheme.primary, 0.1)));
        verify(Qt.colorEqual(box.border.color, Qt.alpha(AppTheme.primary, 0.3)));
        compare(countdown.font.pixelSize, 14);
        verify(bar.indeterminate);
        // Gaps of 32, 24 and 16; 32 units of margin on each side.
        compare(box.y - (instruction.y + instruction.height), 32);
        compare(countdown.y - (box.y + box.height), 24);
        compare(bar.y - (countdown.y + countdown.height), 16);
        compare(view.x, 32);
        compare(view.width, screen.width - 64);
    }

    function test_failure_layout() {
        pairingHooks.decidePairing("REJECTED");
        const screen = openScreen();
        const view = waitForView(screen, "failure");
        const symbol = TestUtils.findByName(view, "failureSymbol");
        const text = TestUtils.findByName(view, "failureText");
        const retry = TestUtils.findByName(view, "retryButton");
        compare(symbol.font.pixelSize, 64);
        compare(text.font.pixelSize, 16);
        compare(text.y - (symbol.y + symbol.height), 16);
        compare(retry.y - (text.y + text.height), 24);
        verify(retry.enabled);
    }

    // The countdown at the edges of its colour change and of its minutes.
    function test_countdown_data() {
        return [
            { tag: "29 s left is red", expiresInMs: 29900, text: "0:29", urgent: true },
            { tag: "30 s left is grey", expiresInMs: 30900, text: "0:30", urgent: false },
            { tag: "65 s left", expiresInMs: 65900, text: "1:05", urgent: false }
        ];
    }

    function test_countdown(data) {
        pairingHooks.setPairingExpiresIn(data.expiresInMs);
        const screen = openScreen();
        const view = waitForView(screen, "waiting");
        const countdown = TestUtils.findByName(view, "countdown");
        compare(countdown.text, data.text);
        // The theme's red and grey for text, readable on the page in both themes.
        verify(Qt.colorEqual(countdown.color, data.urgent ? AppTheme.criticalText : AppTheme.secondaryText),
               "colour " + countdown.color);
    }

    function test_texts_read_in_both_themes_data() {
        const rows = [];
        for (const styled of [false, true]) {
            for (const row of [{ tag: "waiting, light", view: "waiting", dark: false },
                               { tag: "waiting, dark", view: "waiting", dark: true },
                               { tag: "rejected, light", view: "failure", decide: "REJECTED", dark: false },
                               { tag: "rejected, dark", view: "failure", decide: "REJECTED", dark: true }]) {
                rows.push(Object.assign({}, row, { styled: styled, tag: row.tag + (styled ? ", in the window's style" : "") }));
            }
        }
        return rows;
    }

    // The title bar and every text and symbol at 4.5:1 and 3:1 on what they sit on, in the theme
    // the screen opened in and after a switch to the other one; alone, and inside the style's
    // colours as the main window sets them.
    function test_texts_read_in_both_themes(data) {
        testHooks.setDark(data.dark);
        if (data.decide)
            pairingHooks.decidePairing(data.decide);
        Navigator.replaceAll("/pairing");
        const screen = data.styled ? createTemporaryObject(styledScreenComponent, testCase).screen
                                   : createTemporaryObject(screenComponent, testCase);
        waitForView(screen, data.view);
        for (const when of ["", " after a switch of theme"]) {
            if (when !== "")
                testHooks.setDark(!data.dark);
            frameWaiter.waitForFrame(screen);
            const result = contrastProbe.check(screen);
            verify(result.checked > 2, "texts measured" + when);
            compare(result.failures.join("\n"), "", "texts and symbols that do not read" + when);
        }
        testHooks.setDark(false);
    }

    function test_retry_after_rejection_starts_a_new_attempt_with_a_new_code() {
        pairingHooks.setPairingCodes(["ABC123", "XYZ789"]);
        pairingHooks.decidePairing("REJECTED");
        const screen = openScreen();
        let view = waitForView(screen, "failure");
        pairingHooks.decidePairing("PENDING");
        pairingHooks.setPairingDelays(300, 0);
        mouseClick(TestUtils.findByName(view, "retryButton"));
        view = waitForView(screen, "progress");
        compare(TestUtils.findByName(view, "progressText").text, "Starting activation...");
        view = waitForView(screen, "waiting");
        compare(TestUtils.findByName(view, "pairingCode").text, "XYZ 789");
    }

    // From the first start to the dashboard: splash, activation, approval.
    function test_activation_opens_the_dashboard() {
        // Loaded by URL so that the screen's own tests run even while another route's screen is broken.
        const appComponent = Qt.createComponent("qrc:/Pellmore/app/PellmoreApp.qml");
        verify(appComponent.status === Component.Ready, appComponent.errorString());
        const app = createTemporaryObject(appComponent, testCase, { width: testCase.width, height: testCase.height });
        const stack = TestUtils.findByName(app, "routeStack");
        tryCompare(Navigator, "currentRoute", "/pairing", 3000);
        tryVerify(() => stack.currentItem && stack.currentItem.objectName === "pairingScreen", 3000);
        const screen = stack.currentItem;
        waitForView(screen, "waiting");
        compare(TestUtils.findByName(screen, "pairingCode").text, "ABC 123");
        pairingHooks.decidePairing("APPROVED");
        tryCompare(Navigator, "currentRoute", "/dashboard", 5000);
        compare(pairingHooks.storedSecret("api_key"), "key-1");
        compare(pairingHooks.storedPreference("employee_name"), "Ada Lovelace");
        compare(AuthController.employee_name, "Ada Lovelace");
    }
}
