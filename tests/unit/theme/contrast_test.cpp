/*
 * Checks that the theme's foreground colours stand out enough from what lies behind them, in light
 * and in dark. A table pairs a foreground with a background, both as functions of the theme, so
 * the same rows serve both modes: the parameterised test switches the shared AppTheme, evaluates
 * each row and compares the contrast ratio with the row's minimum. Translucent tints are blended
 * over the card first, so that the ratio is taken for the colour actually seen. Two further tests
 * pin the ratio and blending functions the table relies on.
 */
#include "core/theme/contrast.h"
#include "core/theme/app_theme.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Role = std::function<QColor(const AppTheme&)>;

// What the screens draw on what: a text (or focus ring) colour over the background it sits on.
struct Pair {
    const char* what;
    // Held as a callable, not a colour: a member function pointer, a free function or a lambda,
    // run against the theme only once the test has set its mode.
    Role foreground;
    Role background;
    double minimum;
};

constexpr double kText = 4.5;
// Lower than for text, since a symbol or focus ring only has to be noticed, not read.
constexpr double kMark = 3.0;

QColor card(const AppTheme& t) {
    return t.surfaceContainerLow();
}
QColor selectedTile(const AppTheme& t) {
    QColor tint = t.primary();
    // At 10 % a channel of 0 over one of 250 comes out near 225, so the tile differs slightly from
    // the card and needs rows of its own.
    tint.setAlphaF(0.10f);
    return colour::over(tint, card(t));
}
QColor gridHeader(const AppTheme& t) {
    QColor tint = t.primaryContainer();
    tint.setAlphaF(0.30f);
    return colour::over(tint, card(t));
}

// A hue at 10 % over what is under it: a chip's or a home card symbol's backdrop.
QColor tinted(QColor hue) {
    // The parameter is a copy, so the caller's colour keeps its alpha. The result is still
    // translucent and has to pass through colour::over before it is measured.
    hue.setAlphaF(0.10f);
    return hue;
}

const std::vector<Pair>& pairs() {
    // Built once, on the first call. The rows hold no theme colours, so the table stays right
    // after setDark changes the theme.
    static const std::vector<Pair> table{
        {"text on the window", &AppTheme::onBackground, &AppTheme::background, kText},
        {"text on a card", &AppTheme::onSurface, card, kText},
        {"text on a dialog", &AppTheme::onSurface, &AppTheme::surfaceContainerHigh, kText},
        {"secondary text on the window", &AppTheme::secondaryText, &AppTheme::background, kText},
        {"secondary text on a card", &AppTheme::secondaryText, card, kText},
        {"secondary text on a dialog", &AppTheme::secondaryText, &AppTheme::surfaceContainerHigh, kText},
        {"secondary text on a selected tile", &AppTheme::secondaryText, selectedTile, kText},
        {"text on a selected tile", &AppTheme::onSurface, selectedTile, kText},
        {"grid header text", &AppTheme::onSurface, gridHeader, kText},
        {"chosen figure", &AppTheme::primary, card, kText},
        {"elevated figure", &AppTheme::elevatedText, card, kText},
        {"critical figure", &AppTheme::criticalText, card, kText},
        {"error text", &AppTheme::error, card, kText},
        {"error card text", &AppTheme::onErrorContainer, &AppTheme::errorContainer, kText},
        {"error card symbol", &AppTheme::error, &AppTheme::errorContainer, kMark},
        {"heading and description of a page", &AppTheme::onSurfaceVariant, &AppTheme::background, kText},
        {"description on a card", &AppTheme::onSurfaceVariant, card, kText},
        {"muted symbol on the window", &AppTheme::outline, &AppTheme::background, kMark},
        {"muted symbol on a card", &AppTheme::outline, card, kMark},
        {"title bar", &AppTheme::onPrimaryForAccents, &AppTheme::primaryForAccents, kText},
        {"chart tooltip", &AppTheme::inverseOnSurface, &AppTheme::inverseSurface, kText},
        {"threshold of a level",
         [](const AppTheme& t) { return AppTheme::readableToneFor(AppTheme::elevated(), t.dark()); },
         [](const AppTheme& t) { return colour::over(tinted(AppTheme::elevated()), card(t)); }, kText},
        {"home card symbol",
         [](const AppTheme& t) { return AppTheme::readableToneFor(QColor(0xFF2196F3), t.dark()); },
         [](const AppTheme& t) { return colour::over(tinted(QColor(0xFF2196F3)), card(t)); }, kMark},
        {"current sidebar entry", [](const AppTheme&) { return QColor(Qt::white); },
         &AppTheme::primaryForAccents, kText},
        {"other sidebar entries",
         [](const AppTheme& t) { return colour::over(AppTheme::onSidebarMuted(), t.primaryForAccents()); },
         &AppTheme::primaryForAccents, kText},
        {"button label", &AppTheme::onPrimary, &AppTheme::primary, kText},
        {"snackbar", &AppTheme::inverseOnSurface, &AppTheme::inverseSurface, kText},
        {"focus ring on the window", &AppTheme::focusRing, &AppTheme::background, kMark},
        {"focus ring on a card", &AppTheme::focusRing, card, kMark},
        {"focus ring on a selected tile", &AppTheme::focusRing, selectedTile, kMark},
    };
    return table;
}

class ContrastTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { AppTheme::instance().setDark(GetParam()); }
    // The instance outlives each test, so without this a test that runs after the Dark case would
    // start in dark mode.
    void TearDown() override { AppTheme::instance().setDark(false); }
};

TEST_P(ContrastTest, EveryPairReadsAtItsMinimum) {
    const AppTheme& theme = AppTheme::instance();
    for (const Pair& pair : pairs()) {
        const QColor fg = pair.foreground(theme);
        const QColor bg = pair.background(theme);
        const double ratio = colour::contrastRatio(fg, bg);
        // EXPECT lets the loop go on, so one run names each failing pair with both colours and the
        // ratio.
        EXPECT_GE(ratio, pair.minimum) << pair.what << ": " << fg.name().toStdString() << " on "
                                       << bg.name().toStdString() << " is " << ratio << ":1";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ContrastTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

TEST(ContrastRatioTest, KnownRatios) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21
    // here, and 1.05 / 1.05 = 1 for equal colours.
    EXPECT_NEAR(colour::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(colour::contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // The toolkit's grey 600 is just readable on white, and the status orange is not.
    EXPECT_NEAR(colour::contrastRatio(AppTheme::grey(600), Qt::white), 4.61, 0.01);
    EXPECT_LT(colour::contrastRatio(AppTheme::elevated(), Qt::white), kText);
    // Order does not matter.
    EXPECT_DOUBLE_EQ(colour::contrastRatio(Qt::white, AppTheme::grey(600)),
                     colour::contrastRatio(AppTheme::grey(600), Qt::white));
}

TEST(ContrastRatioTest, TranslucentColoursBlendOverTheirBackground) {
    QColor halfBlack(Qt::black);
    halfBlack.setAlphaF(0.5f);
    const QColor blended = colour::over(halfBlack, Qt::white);
    // The tolerance covers rounding to 8-bit channels, where one step is about 0.004.
    EXPECT_NEAR(blended.redF(), 0.5, 0.01);
    EXPECT_EQ(colour::over(Qt::red, Qt::white), QColor(Qt::red));
}

}  // namespace
