#include "core/platform/flat_popups.h"

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace {

// Two colours a drawing's rounding cannot tell apart.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// A Material dialog, the kind whose surface carries a shadow on a layer, in a window drawn by the
// software renderer (the offscreen platform has no OpenGL) on a colour no popup has.
class FlatPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.setColor(kWindowColour);
        window_.resize(600, 400);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        ASSERT_EQ(window_.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }

    // Opens a new dialog and gives the colour shown near its surface's bottom left corner, where
    // nothing but the surface is.
    QColor shownUnderADialog() {
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport QtQuick.Controls.Material\n"
            "Dialog { x: 100; y: 50; width: 300; height: 200; title: \"A question\" }",
            QUrl());
        dialogs_.emplace_back(component.createWithInitialProperties(
            {{QStringLiteral("parent"), QVariant::fromValue(window_.contentItem())}}));
        QObject* dialog = dialogs_.back().get();
        EXPECT_NE(dialog, nullptr) << component.errorString().toStdString();
        if (!dialog) {
            return {};
        }
        QMetaObject::invokeMethod(dialog, "open");
        // Opened, and faded in to the end: a surface a shade short of opaque lets the window through.
        EXPECT_TRUE(QTest::qWaitFor([dialog] {
            return dialog->property("opened").toBool() && dialog->property("opacity").toReal() >= 1.0;
        }));
        auto* surface = dialog->property("background").value<QQuickItem*>();
        const QPoint corner = surface->mapToScene(QPointF(4, surface->height() - 4)).toPoint();
        QTest::qWait(50);  // a frame drawn after the last step of the opening
        return window_.grabWindow().pixelColor(corner);
    }

    QColor surfaceColour() const {
        return dialogs_.back()
            ->property("background")
            .value<QQuickItem*>()
            ->property("color")
            .value<QColor>();
    }

    static inline const QColor kWindowColour{255, 0, 255};
    QQmlEngine engine_;
    QQuickWindow window_;
    std::vector<std::unique_ptr<QObject>> dialogs_;
};

TEST_F(FlatPopupsTest, WithoutItTheSoftwareRendererLeavesTheSurfaceOut) {
    const QColor shown = shownUnderADialog();
    EXPECT_FALSE(near(shown, surfaceColour()))
        << "the fault it works around is gone: " << shown.name().toStdString();
}

TEST_F(FlatPopupsTest, EachPopupShowsItsSurfaceTheFirstAndTheLater) {
    // Made before the window has an overlay, as the main window's is.
    new FlatPopups(&window_);
    for (int opened = 1; opened <= 2; ++opened) {
        const QColor shown = shownUnderADialog();
        EXPECT_TRUE(near(shown, surfaceColour()))
            << "dialog " << opened << " shows " << shown.name().toStdString() << ", not "
            << surfaceColour().name().toStdString();
        QMetaObject::invokeMethod(dialogs_.back().get(), "close");
    }
}

}  // namespace
