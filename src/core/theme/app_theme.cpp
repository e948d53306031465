/*
 * Holds the light or dark choice and serves colours from two schemes that are each computed once
 * from the same seed. A change of the flag emits one signal, on which QML re-reads the scheme's
 * colours. The static helpers take the flag as an argument instead, so they can answer for either
 * theme without switching it.
 */
#include "core/theme/app_theme.h"

#include "core/theme/tonal_palette.h"

#include <QJSEngine>
#include <map>

AppTheme::AppTheme(QObject* parent) : QObject(parent) {}

AppTheme& AppTheme::instance() {
    // Created on first use and never deleted, so the reference stays valid until the process ends.
    static AppTheme* theme = new AppTheme();
    return *theme;
}

AppTheme* AppTheme::create(QQmlEngine*, QJSEngine*) {
    // QML receives the same object that C++ uses; C++ ownership keeps the engine from deleting it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

const ColorScheme& AppTheme::lightTheme() {
    static const ColorScheme scheme = ColorScheme::fromSeed(QColor::fromRgba(kSeed), false);
    return scheme;
}

const ColorScheme& AppTheme::darkTheme() {
    static const ColorScheme scheme = ColorScheme::fromSeed(QColor::fromRgba(kSeed), true);
    return scheme;
}

void AppTheme::setDark(bool dark) {
    if (dark_ != dark) {
        // The flag changes before the signal, because bindings read the new colours while it is
        // being emitted.
        dark_ = dark;
        emit schemeChanged();
    }
}

QColor AppTheme::grey(int shade) {
    static const std::map<int, QRgb> shades{
        {50, 0xFFFAFAFA},  {100, 0xFFF5F5F5}, {200, 0xFFEEEEEE}, {300, 0xFFE0E0E0}, {400, 0xFFBDBDBD},
        {500, 0xFF9E9E9E}, {600, 0xFF757575}, {700, 0xFF616161}, {800, 0xFF424242}, {900, 0xFF212121},
    };
    const auto it = shades.find(shade);
    // A shade missing from the table, such as 550, gives the grey of 500.
    return QColor::fromRgba(it == shades.end() ? shades.at(500) : it->second);
}

// Tones 40 and 80 keep a hue readable on the light theme's surfaces and on the dark theme's.
QColor AppTheme::readableToneFor(QColor hue, bool dark) {
    return TonalPalette::fromSeed(hue).tone(dark ? 80 : 40);
}

QColor AppTheme::secondaryTextFor(bool dark) {
    // With chroma 0 the hue has no effect and the result is a neutral grey.
    return TonalPalette(0.0, 0.0).tone(dark ? 70 : 40);
}

QColor AppTheme::elevatedTextFor(bool dark) {
    return readableToneFor(elevated(), dark);
}

QColor AppTheme::criticalTextFor(bool dark) {
    return readableToneFor(critical(), dark);
}

QColor AppTheme::focusRingFor(bool dark) {
    // The text colour, not the primary one: a selected tile is outlined in primary already.
    return dark ? darkTheme().onSurface : lightTheme().onSurface;
}
