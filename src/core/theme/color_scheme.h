#pragma once

#include <QColor>

// The colour roles of one theme, every one a tone of a palette derived from the seed colour.
struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor shadow;

    static ColorScheme fromSeed(QColor seed, bool dark);
};

// The colour that screens use for accents and for the sidebar: primary in the light theme, surface
// in the dark one.
QColor primaryForAccents(const ColorScheme& scheme, bool dark);
