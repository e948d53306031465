/*
 * Checks how a status is shown in the grids: its colour, its dots as text and as a drawn marker,
 * the style of a figure, and the chips that state the thresholds. The functions take either a
 * level or a status text; with a text, only the exact lower-case spelling counts, so "Critical" is
 * shown as normal.
 */
#include <gtest/gtest.h>

#include "core/theme/app_theme.h"
#include "features/consumption/grids/status_presentation.h"

namespace {

TEST(StatusPresentation, ColoursSignsAndDots) {
    EXPECT_EQ(statusLevelColor(StatusLevel::elevated), QColor::fromRgba(0xFFFF9800));
    EXPECT_EQ(statusLevelColor(StatusLevel::critical), QColor::fromRgba(0xFFF44336));
    // Normal has no colour at all, so a caller must handle the absent value before using it.
    EXPECT_EQ(statusLevelColor(StatusLevel::normal), std::nullopt);

    EXPECT_EQ(statusLevelSigns(StatusLevel::elevated), QString::fromUtf8("●"));
    EXPECT_EQ(statusLevelSigns(StatusLevel::critical), QString::fromUtf8("●●"));
    EXPECT_EQ(statusLevelSigns(StatusLevel::normal), QString());

    const StatusDots critical = buildStatusDots(u"critical");
    EXPECT_EQ(critical.count, 2);
    EXPECT_EQ(critical.color, QColor::fromRgba(AppTheme::kCriticalColor));
    EXPECT_EQ(critical.width(), 13);  // two 6-pixel circles, 1 pixel apart
    EXPECT_EQ(critical.height(), 6);
    const StatusDots elevated = buildStatusDots(u"elevated");
    EXPECT_EQ(elevated.count, 1);
    EXPECT_EQ(elevated.color, QColor::fromRgba(AppTheme::kElevatedColor));
    EXPECT_EQ(elevated.width(), 6);
    // Without dots the height is 0 as well as the width, so the marker takes up no room.
    for (const char16_t* other : {u"normal", u"Critical", u""}) {
        const StatusDots none = buildStatusDots(other);
        EXPECT_EQ(none.count, 0);
        EXPECT_EQ(none.width(), 0);
        EXPECT_EQ(none.height(), 0);
    }
}

TEST(StatusPresentation, FigureStyleSelectionWinsOverTheLevel) {
    // The selected flag is looked at first: "critical" and "normal" give the same style once
    // selected. Unselected, both anomalies share 600 and differ only by colour role.
    EXPECT_EQ(figureStyle(u"critical", true), (FigureStyle{GridStyle::FigureColor::Primary, 700, 13}));
    EXPECT_EQ(figureStyle(u"normal", true), (FigureStyle{GridStyle::FigureColor::Primary, 700, 13}));
    EXPECT_EQ(figureStyle(u"critical", false), (FigureStyle{GridStyle::FigureColor::Critical, 600, 13}));
    EXPECT_EQ(figureStyle(u"elevated", false), (FigureStyle{GridStyle::FigureColor::Elevated, 600, 13}));
    EXPECT_EQ(figureStyle(u"normal", false), (FigureStyle{GridStyle::FigureColor::DefaultText, 400, 13}));
    EXPECT_EQ(figureStyle(u"Elevated", false), (FigureStyle{GridStyle::FigureColor::DefaultText, 400, 13}));
}

TEST(StatusPresentation, ThresholdChips) {
    const auto chips = buildThresholdChips(800, 1200, QStringLiteral("g"));
    ASSERT_TRUE(chips.has_value());
    EXPECT_EQ(chips->elevated.text, QString::fromUtf8("● ≥ 800 g/vis"));
    // Each threshold picks its unit by itself: 1200 g becomes 1.2 kg while 800 g stays in grams.
    EXPECT_EQ(chips->critical.text, QString::fromUtf8("●● ≥ 1.2 kg/vis"));
    EXPECT_EQ(chips->elevated.color, QColor::fromRgba(AppTheme::kElevatedColor));
    EXPECT_EQ(chips->critical.color, QColor::fromRgba(AppTheme::kCriticalColor));
    // rgb() leaves the alpha out, so the opacity is checked apart. It needs a tolerance because a
    // colour stores it in steps: in 8 bits, 0.1 becomes 26/255, about 0.102.
    EXPECT_EQ(chips->elevated.background.rgb(), QColor::fromRgba(AppTheme::kElevatedColor).rgb());
    EXPECT_NEAR(chips->elevated.background.alphaF(), 0.1, 0.005);
    EXPECT_NEAR(chips->critical.background.alphaF(), 0.1, 0.005);

    const auto noUnit = buildThresholdChips(2.5, 3, std::nullopt);
    ASSERT_TRUE(noUnit.has_value());
    // A dash takes the place of an absent unit, and the number is not scaled.
    EXPECT_EQ(noUnit->elevated.text, QString::fromUtf8("● ≥ 2.5 -/vis"));

    // An elevated threshold of 0 (or less) shows no chips, whatever the critical one.
    EXPECT_FALSE(buildThresholdChips(0, 1200, QStringLiteral("g")).has_value());
    EXPECT_FALSE(buildThresholdChips(-1, 1200, QStringLiteral("g")).has_value());
}

}  // namespace
