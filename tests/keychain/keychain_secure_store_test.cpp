// Runs against the session's real Secret Service (scripts/with-keyring.sh provides an unlocked,
// throw-away keyring). Skips when there is none, so a developer's own keyring is never touched by
// accident: the program refuses to run outside that wrapper.

#include "core/platform/keychain_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUuid>

namespace {

class KeychainSecureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("PELLMORE_KEYRING_READY")) {
            GTEST_SKIP() << "needs scripts/with-keyring.sh (a private, unlocked keyring)";
        }
    }
    // A service name of its own, so runs never see each other's entries.
    KeychainSecureStore store{QStringLiteral("pellmore-test-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces)};
};

TEST_F(KeychainSecureStoreTest, WritesReadsAndDeletesAnEntry) {
    const QString name = QStringLiteral("api_key");
    EXPECT_EQ(runTask(store.read(name)), std::nullopt) << "a new service holds nothing";

    runTask(store.write(name, QStringLiteral("clé-secrète ✓")));
    EXPECT_EQ(runTask(store.read(name)), QStringLiteral("clé-secrète ✓"));

    runTask(store.write(name, QString()));
    EXPECT_EQ(runTask(store.read(name)), QString()) << "an empty key is a stored key, not an absent one";

    runTask(store.remove(name));
    EXPECT_EQ(runTask(store.read(name)), std::nullopt);
    EXPECT_NO_THROW(runTask(store.remove(name))) << "deleting an absent entry is not an error";
}

TEST(KeychainUnavailableTest, NoSecretServiceIsAPlatformError) {
    // With no session bus at all, the store answers at once with a platform error rather than
    // hanging or pretending the entry is absent.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "a session bus is present";
    }
    KeychainSecureStore store(QStringLiteral("pellmore-test"));
    EXPECT_THROW(runTask(store.read(QStringLiteral("api_key"))), SecureStoreError);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
