/*
 * Checks that the light and dark schemes are built from tones of one seed colour, and that the
 * tone conversion behind them holds. Hue and lightness are measured by converting finished colours
 * back to LCh, so the tests judge the result and not the palette's inputs. Only the first test
 * switches the shared AppTheme instance; the others read static colours or build their own
 * palette.
 */
#include "core/theme/app_theme.h"
#include "core/theme/contrast.h"
#include "core/theme/tonal_palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hues lie on a circle: 350 and 10 differ by 340, and min(340, 20) gives 20.
double hueDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

TEST(ThemeTest, PrimaryForAccentsIsPrimaryInLightAndSurfaceInDark) {
    EXPECT_EQ(primaryForAccents(AppTheme::lightTheme(), false), AppTheme::lightTheme().primary);
    EXPECT_EQ(primaryForAccents(AppTheme::darkTheme(), true), AppTheme::darkTheme().surface);

    AppTheme& theme = AppTheme::instance();
    theme.setDark(true);
    EXPECT_EQ(theme.primaryForAccents(), AppTheme::darkTheme().surface);
    // Also leaves the shared instance light for tests that run later.
    theme.setDark(false);
    EXPECT_EQ(theme.primaryForAccents(), AppTheme::lightTheme().primary);
}

TEST(ThemeTest, RolesAreTonesOfTheSeedsHue) {
    const QColor seed = QColor::fromRgba(AppTheme::kSeed);
    const double seedHue = colour::toLch(seed).h;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ColorScheme& s = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        for (const QColor role : {s.primary, s.primaryContainer, s.secondary, s.surfaceVariant}) {
            EXPECT_LT(hueDistance(colour::toLch(role).h, seedHue), 3.0) << role.name().toStdString();
        }
        // Primary sits at tone 40 in light and at tone 80 in dark, where it has to show on a
        // near-black surface.
        EXPECT_NEAR(colour::toLch(s.primary).l, dark ? 80 : 40, 1.0);
        // Text roles stay readable on their backgrounds.
        EXPECT_GE(colour::contrastRatio(s.primary, s.onPrimary), 4.5);
        EXPECT_GE(colour::contrastRatio(s.surface, s.onSurface), 7.0);
        EXPECT_GE(colour::contrastRatio(s.primaryContainer, s.onPrimaryContainer), 4.5);
    }
    EXPECT_LT(colour::toLch(AppTheme::darkTheme().surface).l, 10);
    EXPECT_GT(colour::toLch(AppTheme::lightTheme().surface).l, 95);
}

TEST(ThemeTest, TonesRoundTripAndStayInGamut) {
    const TonalPalette vivid(140.0, 120.0);  // more chroma than sRGB holds at most tones
    for (const double tone : {0.0, 10.0, 50.0, 90.0, 100.0}) {
        bool fits = false;
        const QColor c = vivid.tone(tone);
        colour::fromLch(colour::toLch(c), &fits);
        EXPECT_TRUE(fits) << tone;
        // Excess chroma must be given up without shifting lightness; 0.6 leaves room for rounding
        // to 8-bit channels.
        EXPECT_NEAR(colour::toLch(c).l, tone, 0.6) << tone;
    }
}

TEST(ThemeTest, GreyShadesAreTheToolkitsGreys) {
    EXPECT_EQ(AppTheme::grey(600), QColor::fromRgba(0xFF757575));
}

}  // namespace
