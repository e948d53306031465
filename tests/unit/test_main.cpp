/*
 * Runs the registered tests inside one QGuiApplication.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Unit tests never need a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Qt picks its platform plugin while constructing QGuiApplication, so this has to come
        // first; a value already set wins.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("PellmoreTests"));
    QGuiApplication::setApplicationName(QStringLiteral("unit_tests"));
    return RUN_ALL_TESTS();
}
