import QtQuick
import QtTest
import Pellmore
import "TestUtils.js" as TestUtils

TestCase {
    id: testCase

    name: "ConnectionErrorWidget"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Component {
        id: pageComponent

        ConnectionErrorWidget { anchors.fill: parent }
    }

    SignalSpy {
        id: retrySpy

        signalName: "retry"
    }

    function cleanupTestCase() {
        testHooks.setLanguages(["en-US"]);
    }

    function test_pages_data() {
        return [
            { tag: "no network, en", languages: ["en"], type: ConnectionError.NoNetwork, symbol: Icons.wifiOff,
              title: "No network connection", message: "Check your internet connection and try again.",
              retry: "Retry" },
            { tag: "no network, fr", languages: ["fr"], type: ConnectionError.NoNetwork, symbol: Icons.wifiOff,
              title: "Pas de connexion réseau", message: "Vérifiez votre connexion internet et réessayez.",
              retry: "Réessayer" },
            { tag: "server, en", languages: ["en"], type: ConnectionError.ServerUnavailable, symbol: Icons.cloudOff,
              title: "Server unavailable",
              message: "We're sorry, the server is temporarily unavailable. It will be back online very soon.",
              retry: "Retry" },
            { tag: "server, fr", languages: ["fr"], type: ConnectionError.ServerUnavailable, symbol: Icons.cloudOff,
              title: "Serveur indisponible",
              message: "Nous sommes désolés, le serveur est temporairement indisponible. Il sera de nouveau accessible très bientôt.",
              retry: "Réessayer" }
        ];
    }

    function test_pages(data) {
        testHooks.setLanguages(data.languages);
        const page = createTemporaryObject(pageComponent, testCase, { errorType: data.type });
        compare(TestUtils.findByName(page, "errorSymbol").text, data.symbol);
        compare(TestUtils.findByName(page, "errorTitle").text, data.title);
        compare(TestUtils.findByName(page, "errorMessage").text, data.message);
        const retry = TestUtils.findByName(page, "retryButton");
        compare(retry.text, data.retry);
        verify(retry.enabled);
        retrySpy.target = page;
        retrySpy.clear();
        mouseClick(retry);
        mouseClick(retry);
        compare(retrySpy.count, 2, "always enabled, never retries by itself");
    }
}
