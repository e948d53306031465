/*
 * Builds a scheme in two steps: the seed becomes six palettes, then each role takes one tone from
 * one palette. The dark flag changes only the tones, so both themes share their hues and chroma.
 */
#include "core/theme/color_scheme.h"

#include "core/theme/tonal_palette.h"

namespace {

// The initialiser in palettesFor fills these by position, so the order of the fields matters.
struct Palettes {
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette error;
    TonalPalette neutral;
    TonalPalette neutralVariant;
};

// Primary keeps the seed's hue with enough chroma to read as a colour; secondary and the neutrals are
// quieter versions of the same hue; tertiary turns the hue a little for contrast.
Palettes palettesFor(QColor seed) {
    // The arguments after the seed are minimum chroma, hue shift and chroma scale. Primary keeps
    // the seed's chroma but at least 30, so 10 becomes 30 and 50 stays. A scale of 0 discards the
    // seed's chroma and leaves exactly the minimum, for example 12 for secondary. Error has a
    // fixed hue and chroma that ignore the seed.
    return {
        TonalPalette::fromSeed(seed, 30.0),
        TonalPalette::fromSeed(seed, 12.0, 0.0, 0.0),
        TonalPalette::fromSeed(seed, 20.0, 60.0, 0.0),
        TonalPalette(30.0, 70.0),
        TonalPalette::fromSeed(seed, 3.0, 0.0, 0.0),
        TonalPalette::fromSeed(seed, 7.0, 0.0, 0.0),
    };
}

}  // namespace

ColorScheme ColorScheme::fromSeed(QColor seed, bool dark) {
    const Palettes palettes = palettesFor(seed);
    ColorScheme s;
    // A colour and its "on" partner sit far apart in tone for legibility: 40 under 100 in the
    // light theme, 80 under 20 in the dark one. Secondary, tertiary and error repeat this pattern.
    s.primary = palettes.primary.tone(dark ? 80 : 40);
    s.onPrimary = palettes.primary.tone(dark ? 20 : 100);
    s.primaryContainer = palettes.primary.tone(dark ? 30 : 90);
    s.onPrimaryContainer = palettes.primary.tone(dark ? 90 : 10);
    s.secondary = palettes.secondary.tone(dark ? 80 : 40);
    s.onSecondary = palettes.secondary.tone(dark ? 20 : 100);
    s.secondaryContainer = palettes.secondary.tone(dark ? 30 : 90);
    s.onSecondaryContainer = palettes.secondary.tone(dark ? 90 : 10);
    s.tertiary = palettes.tertiary.tone(dark ? 80 : 40);
    s.onTertiary = palettes.tertiary.tone(dark ? 20 : 100);
    s.tertiaryContainer = palettes.tertiary.tone(dark ? 30 : 90);
    s.onTertiaryContainer = palettes.tertiary.tone(dark ? 90 : 10);
    s.error = palettes.error.tone(dark ? 80 : 40);
    s.onError = palettes.error.tone(dark ? 20 : 100);
    s.errorContainer = palettes.error.tone(dark ? 30 : 90);
    s.onErrorContainer = palettes.error.tone(dark ? 90 : 10);
    s.background = palettes.neutral.tone(dark ? 6 : 98);
    s.onBackground = palettes.neutral.tone(dark ? 90 : 10);
    s.surface = palettes.neutral.tone(dark ? 6 : 98);
    s.onSurface = palettes.neutral.tone(dark ? 90 : 10);
    s.surfaceVariant = palettes.neutralVariant.tone(dark ? 30 : 90);
    s.onSurfaceVariant = palettes.neutralVariant.tone(dark ? 80 : 30);
    s.outline = palettes.neutralVariant.tone(dark ? 60 : 50);
    s.outlineVariant = palettes.neutralVariant.tone(dark ? 30 : 80);
    // Containers step away from the surface as they rise: 98 to 96, 94, 92 and 90 in light, 6 to
    // 10, 12, 17 and 22 in dark.
    s.surfaceContainerLow = palettes.neutral.tone(dark ? 10 : 96);
    s.surfaceContainer = palettes.neutral.tone(dark ? 12 : 94);
    s.surfaceContainerHigh = palettes.neutral.tone(dark ? 17 : 92);
    s.surfaceContainerHighest = palettes.neutral.tone(dark ? 22 : 90);
    s.inverseSurface = palettes.neutral.tone(dark ? 90 : 20);
    s.inverseOnSurface = palettes.neutral.tone(dark ? 20 : 95);
    // Tone 0 is black in both themes.
    s.shadow = palettes.neutral.tone(dark ? 0 : 0);
    return s;
}

QColor primaryForAccents(const ColorScheme& scheme, bool dark) {
    return dark ? scheme.surface : scheme.primary;
}
