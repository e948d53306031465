// The light or dark preference of the desktop, read from a stand-in desktop portal on the test's
// private session bus (scripts/with-keyring.sh provides one).

#include "core/platform/color_scheme_watcher.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// The portal's settings interface, answering from its own thread: the watcher's first read blocks
// the main thread until the answer comes.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(uint scheme) : scheme_(scheme) {}

public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) {
            return QDBusVariant(QVariant());
        }
        // As portals of version 1 do: the value in a variant inside the reply's variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme_)));
    }
    // Stores the value before announcing it, so a Read() that follows the signal gives the same
    // answer. Nothing is compared: going from 1 to 1 still emits, which the override test relies
    // on. Must run on the portal's thread, where the fixture's change() sends it.
    void change(uint scheme) {
        scheme_ = scheme;
        emit SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                            QDBusVariant(scheme));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    uint scheme_;
};

class ColorSchemeWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus";
        }
        // Left set in the caller's shell, the variable could decide the scheme in place of the
        // portal.
        qunsetenv("PELLMORE_COLOR_SCHEME");
    }
    // Runs after a skipped SetUp() too: portal_ is then null, and waiting for a thread that never
    // started returns at once.
    void TearDown() override {
        if (portal_) {
            // The portal leaves the bus on its own thread, and the blocking call makes sure of
            // that before its deletion is posted. The deletion in turn is posted before quit(), as
            // a finishing thread still carries out deferred deletions.
            QMetaObject::invokeMethod(
                portal_,
                [] {
                    QDBusConnection bus(QStringLiteral("fake-portal"));
                    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
                    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
                },
                Qt::BlockingQueuedConnection);
            portal_->deleteLater();
        }
        thread_.quit();
        thread_.wait();
        // Connections are kept by name: with this one dropped, the next test's connectToBus()
        // opens a new one rather than getting the old one back.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    void startPortal(uint scheme) {
        // The thread must be started before the blocking call below, which would otherwise wait
        // for ever for an event loop to take it.
        thread_.start();
        portal_ = new FakePortal(scheme);
        portal_->moveToThread(&thread_);
        bool registered = false;
        QMetaObject::invokeMethod(
            portal_,
            [this, &registered] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
                registered =
                    bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
                    bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal_,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
    }
    void change(uint scheme) {
        // Called from the test's thread, this is only queued: change() returns before the signal
        // is sent, so tests have to wait for its effect.
        QMetaObject::invokeMethod(portal_, [this, scheme] { portal_->change(scheme); });
    }

    QThread thread_;
    FakePortal* portal_ = nullptr;
};

TEST_F(ColorSchemeWatcherTest, ReadsTheDesktopsChoiceBeforeTheFirstFrameThenFollowsItsChanges) {
    startPortal(1);
    ColorSchemeWatcher watcher;
    QSignalSpy changes(&watcher, &ColorSchemeWatcher::darkChanged);
    watcher.start();
    EXPECT_TRUE(watcher.dark()) << "known when start() returns, before anything is drawn";

    change(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.dark(); }, 3000)) << "a switch to light is followed";
    change(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.dark(); }, 3000)) << "and back to dark";
    // The spy was connected before start(), so the first reading counts as well: dark for 1, light
    // for 2 and dark again for 1 make three.
    EXPECT_GE(changes.size(), 3);
}

TEST_F(ColorSchemeWatcherTest, TheEnvironmentOverridesTheDesktop) {
    startPortal(1);
    qputenv("PELLMORE_COLOR_SCHEME", "light");
    ColorSchemeWatcher watcher;
    watcher.start();
    EXPECT_FALSE(watcher.dark());
    change(1);
    QTest::qWait(200);
    EXPECT_FALSE(watcher.dark()) << "the desktop's changes are ignored too";
    qunsetenv("PELLMORE_COLOR_SCHEME");
}

}  // namespace

#include "color_scheme_watcher_test.moc"
