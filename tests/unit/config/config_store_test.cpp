/*
 * Checks how a ConfigStore is filled and read: load() takes the base file, then loadOverride() may
 * lay a deployment's file over it key by key. load() insists on its file and throws ConfigError
 * when it is missing or empty. loadOverride() accepts both of those cases and leaves the values as
 * they were, but throws when the path exists and cannot be read.
 */
#include "core/config/config_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(ConfigStoreTest, ReadingBeforeLoadingIsAnError) {
    ConfigStore store;
    EXPECT_THROW(store.get(QStringLiteral("PELLMORE_API_URL")), ConfigError);
}

TEST(ConfigStoreTest, MissingAndEmptyFilesFailWithTheirCause) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral(".env.prod"));
    // Opening for writing creates the file with no content, and the temporary QFile closes it at
    // the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);

    ConfigStore store;
    try {
        store.load(dir.filePath(QStringLiteral("absent")));
        FAIL() << "a missing file was accepted";
    } catch (const ConfigError& error) {
        // Both causes arrive as the same exception type, so the message is what tells them apart.
        EXPECT_NE(std::string(error.what()).find("not found"), std::string::npos) << error.what();
    }
    try {
        store.load(empty);
        FAIL() << "an empty file was accepted";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find("empty"), std::string::npos) << error.what();
    }
    // Neither failed attempt may leave the store looking loaded.
    EXPECT_FALSE(store.isLoaded());
}

TEST(ConfigStoreTest, PackagedFileHasTheLoopbackDefaults) {
    ConfigStore store;
    store.load(QStringLiteral(":/.env.prod"));
    EXPECT_EQ(store.get(QStringLiteral("PELLMORE_API_URL")), QStringLiteral("http://localhost:7005/api"));
    EXPECT_EQ(store.get(QStringLiteral("VORN_BASE_URL")), QStringLiteral("http://127.0.0.1:7001"));
    // Once a file is loaded, an unknown key is an empty optional and not an error, unlike a read
    // before loading.
    EXPECT_EQ(store.get(QStringLiteral("ABSENT")), std::nullopt);
}

// A deployment's file replaces only the keys it defines: an administrator who writes the company's
// back office alone keeps the packaged pairing server.
TEST(ConfigStoreTest, DeploymentFileReplacesTheKeysItDefinesAndKeepsTheOthers) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pellmore.env"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The comment, the export prefix and the blanks around the equals sign must all drop away,
    // leaving the bare address.
    file.write("# the company's back office\nexport PELLMORE_API_URL = https://backoffice.example.com/api\n");
    // Flushes what QFile has buffered; the store opens the file on its own by path.
    file.close();

    ConfigStore store;
    store.load(QStringLiteral(":/.env.prod"));
    EXPECT_TRUE(store.loadOverride(path));
    EXPECT_EQ(store.get(QStringLiteral("PELLMORE_API_URL")),
              QStringLiteral("https://backoffice.example.com/api"));
    EXPECT_EQ(store.get(QStringLiteral("VORN_BASE_URL")), QStringLiteral("http://127.0.0.1:7001"));
}

TEST(ConfigStoreTest, AbsentOrEmptyDeploymentFileChangesNothing) {
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.env"));
    QFile(empty).open(QIODevice::WriteOnly);
    for (const QString& path : {dir.filePath(QStringLiteral("absent.env")), empty}) {
        SCOPED_TRACE(path.toStdString());
        ConfigStore store;
        store.load(QStringLiteral(":/.env.prod"));
        // The result tells whether a file was there: false for absent.env, true for empty.env,
        // though neither changes a value.
        EXPECT_EQ(store.loadOverride(path), path == empty);
        EXPECT_EQ(store.get(QStringLiteral("PELLMORE_API_URL")), QStringLiteral("http://localhost:7005/api"));
        EXPECT_EQ(store.get(QStringLiteral("VORN_BASE_URL")), QStringLiteral("http://127.0.0.1:7001"));
    }
}

// A file that is there but cannot be read must not quietly send the company's requests to the packaged
// back office. (A folder stands for it: the tests may run as root, who reads any file.)
TEST(ConfigStoreTest, UnreadableDeploymentFileIsAnErrorNamingIt) {
    QTemporaryDir dir;
    ConfigStore store;
    store.load(QStringLiteral(":/.env.prod"));
    try {
        store.loadOverride(dir.path());
        FAIL() << "an unreadable file was ignored";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find(dir.path().toStdString()), std::string::npos)
            << error.what();
    }
}

}  // namespace
