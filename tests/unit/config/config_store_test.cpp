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
    QFile(empty).open(QIODevice::WriteOnly);

    ConfigStore store;
    try {
        store.load(dir.filePath(QStringLiteral("absent")));
        FAIL() << "a missing file was accepted";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find("not found"), std::string::npos) << error.what();
    }
    try {
        store.load(empty);
        FAIL() << "an empty file was accepted";
    } catch (const ConfigError& error) {
        EXPECT_NE(std::string(error.what()).find("empty"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(store.isLoaded());
}

TEST(ConfigStoreTest, PackagedFileHasTheLoopbackDefaults) {
    ConfigStore store;
    store.load(QStringLiteral(":/.env.prod"));
    EXPECT_EQ(store.get(QStringLiteral("PELLMORE_API_URL")), QStringLiteral("http://localhost:7005/api"));
    EXPECT_EQ(store.get(QStringLiteral("VORN_BASE_URL")), QStringLiteral("http://127.0.0.1:7001"));
    EXPECT_EQ(store.get(QStringLiteral("ABSENT")), std::nullopt);
}

}  // namespace
