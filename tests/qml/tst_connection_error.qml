import QtQuick
import QtTest
import Pellmore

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

    function findByName(item, objectName) {
        if (item.objectName === objectName)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = findByName(item.children[i], objectName);
            if (found)
                return found;
        }
        if (item.contentItem && item.contentItem !== item)
            return findByName(item.contentItem, objectName);
        return null;
    }

    function cleanupTestCase() {
        testHooks.setLanguages(["en-US"]);
    }

    function test_pages_data() {
        return [
            { tag: "no network, en", languages: ["en"], type: "noNetwork", symbol: Icons.wifiOff,
              title: "No network connection", message: "Check your internet connection and try again.",
              retry: "Retry" },
            { tag: "no network, fr", languages: ["fr"], type: "noNetwork", symbol: Icons.wifiOff,
              title: "Pas de connexion réseau", message: "Vérifiez votre connexion internet et réessayez.",
              retry: "Réessayer" },
            { tag: "server, en", languages: ["en"], type: "serverUnavailable", symbol: Icons.cloudOff,
              title: "Server unavailable",
              message: "We're sorry, the server is temporarily unavailable. It will be back online very soon.",
              retry: "Retry" },
            { tag: "server, fr", languages: ["fr"], type: "serverUnavailable", symbol: Icons.cloudOff,
              title: "Serveur indisponible",
              message: "Nous sommes désolés, le serveur est temporairement indisponible. Il sera de nouveau accessible très bientôt.",
              retry: "Réessayer" }
        ];
    }

    function test_pages(data) {
        testHooks.setLanguages(data.languages);
        const page = createTemporaryObject(pageComponent, testCase, { errorType: data.type });
        compare(findByName(page, "errorSymbol").text, data.symbol);
        compare(findByName(page, "errorTitle").text, data.title);
        compare(findByName(page, "errorMessage").text, data.message);
        const retry = findByName(page, "retryButton");
        compare(retry.text, data.retry);
        verify(retry.enabled);
        retrySpy.target = page;
        retrySpy.clear();
        mouseClick(retry);
        mouseClick(retry);
        compare(retrySpy.count, 2, "always enabled, never retries by itself");
    }
}
