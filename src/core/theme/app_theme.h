#pragma once

#include "core/theme/color_scheme.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

class QJSEngine;
class QQmlEngine;

// The application's two themes, derived from one seed colour, and the one in use, which follows the
// system's light or dark setting. Screens take every colour and shape from here.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY schemeChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY schemeChanged)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY schemeChanged)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY schemeChanged)
    Q_PROPERTY(QColor tertiaryContainer READ tertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onTertiaryContainer READ onTertiaryContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor error READ error NOTIFY schemeChanged)
    Q_PROPERTY(QColor onError READ onError NOTIFY schemeChanged)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY schemeChanged)
    Q_PROPERTY(QColor onBackground READ onBackground NOTIFY schemeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurface READ onSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY schemeChanged)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerLow READ surfaceContainerLow NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainer READ surfaceContainer NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHigh READ surfaceContainerHigh NOTIFY schemeChanged)
    Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY schemeChanged)
    Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor inverseOnSurface READ inverseOnSurface NOTIFY schemeChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY schemeChanged)
    Q_PROPERTY(QColor primaryForAccents READ primaryForAccents NOTIFY schemeChanged)
    Q_PROPERTY(QColor onPrimaryForAccents READ onPrimaryForAccents NOTIFY schemeChanged)
    Q_PROPERTY(int cardElevation MEMBER kCardElevation CONSTANT)
    Q_PROPERTY(int cardRadius MEMBER kCardRadius CONSTANT)
    Q_PROPERTY(int buttonRadius MEMBER kButtonRadius CONSTANT)
    Q_PROPERTY(int buttonPaddingHorizontal MEMBER kButtonPaddingHorizontal CONSTANT)
    Q_PROPERTY(int buttonPaddingVertical MEMBER kButtonPaddingVertical CONSTANT)
    Q_PROPERTY(int inputRadius MEMBER kInputRadius CONSTANT)
    Q_PROPERTY(QColor elevated READ elevated CONSTANT)
    Q_PROPERTY(QColor critical READ critical CONSTANT)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY schemeChanged)
    Q_PROPERTY(QColor elevatedText READ elevatedText NOTIFY schemeChanged)
    Q_PROPERTY(QColor criticalText READ criticalText NOTIFY schemeChanged)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY schemeChanged)
    Q_PROPERTY(QColor onSidebarMuted READ onSidebarMuted CONSTANT)

public:
    static constexpr QRgb kSeed = 0xFF3B1F1C;
    static constexpr int kCardElevation = 2;
    static constexpr int kCardRadius = 12;
    static constexpr int kButtonRadius = 8;
    static constexpr int kButtonPaddingHorizontal = 24;
    static constexpr int kButtonPaddingVertical = 12;
    static constexpr int kInputRadius = 8;
    // Status levels, the same in both schemes.
    static constexpr QRgb kElevatedColor = 0xFFFF9800;  // orange
    static constexpr QRgb kCriticalColor = 0xFFF44336;  // red

    static AppTheme& instance();
    static AppTheme* create(QQmlEngine*, QJSEngine*);

    static const ColorScheme& lightTheme();
    static const ColorScheme& darkTheme();

    bool dark() const { return dark_; }
    void setDark(bool dark);
    const ColorScheme& scheme() const { return dark_ ? darkTheme() : lightTheme(); }

    QColor primary() const { return scheme().primary; }
    static QColor elevated() { return QColor::fromRgba(kElevatedColor); }
    static QColor critical() { return QColor::fromRgba(kCriticalColor); }
    QColor onPrimary() const { return scheme().onPrimary; }
    QColor primaryContainer() const { return scheme().primaryContainer; }
    QColor onPrimaryContainer() const { return scheme().onPrimaryContainer; }
    QColor secondary() const { return scheme().secondary; }
    QColor onSecondary() const { return scheme().onSecondary; }
    QColor secondaryContainer() const { return scheme().secondaryContainer; }
    QColor onSecondaryContainer() const { return scheme().onSecondaryContainer; }
    QColor tertiary() const { return scheme().tertiary; }
    QColor onTertiary() const { return scheme().onTertiary; }
    QColor tertiaryContainer() const { return scheme().tertiaryContainer; }
    QColor onTertiaryContainer() const { return scheme().onTertiaryContainer; }
    QColor error() const { return scheme().error; }
    QColor onError() const { return scheme().onError; }
    QColor errorContainer() const { return scheme().errorContainer; }
    QColor onErrorContainer() const { return scheme().onErrorContainer; }
    QColor background() const { return scheme().background; }
    QColor onBackground() const { return scheme().onBackground; }
    QColor surface() const { return scheme().surface; }
    QColor onSurface() const { return scheme().onSurface; }
    QColor surfaceVariant() const { return scheme().surfaceVariant; }
    QColor onSurfaceVariant() const { return scheme().onSurfaceVariant; }
    QColor outline() const { return scheme().outline; }
    QColor outlineVariant() const { return scheme().outlineVariant; }
    QColor surfaceContainerLow() const { return scheme().surfaceContainerLow; }
    QColor surfaceContainer() const { return scheme().surfaceContainer; }
    QColor surfaceContainerHigh() const { return scheme().surfaceContainerHigh; }
    QColor surfaceContainerHighest() const { return scheme().surfaceContainerHighest; }
    QColor inverseSurface() const { return scheme().inverseSurface; }
    QColor inverseOnSurface() const { return scheme().inverseOnSurface; }
    QColor shadow() const { return scheme().shadow; }
    QColor primaryForAccents() const { return ::primaryForAccents(scheme(), dark_); }
    QColor onPrimaryForAccents() const { return dark_ ? scheme().onSurface : scheme().onPrimary; }

    // Text in the status levels' hues and secondary grey text, dark enough in the light theme and
    // light enough in the dark one to read on every surface (the status colours themselves are too
    // pale for text on a light surface, the toolkit's greys too dark on a dark one).
    static QColor secondaryTextFor(bool dark);
    // Any hue (a status, a view's accent) at the tone that reads as text or symbol on the theme's
    // surfaces; QML passes AppTheme.dark so that the colour follows a change of theme.
    Q_INVOKABLE static QColor readableToneFor(QColor hue, bool dark);
    static QColor elevatedTextFor(bool dark);
    static QColor criticalTextFor(bool dark);
    // The outline drawn around the item that has the keyboard focus.
    static QColor focusRingFor(bool dark);
    QColor secondaryText() const { return secondaryTextFor(dark_); }
    QColor elevatedText() const { return elevatedTextFor(dark_); }
    QColor criticalText() const { return criticalTextFor(dark_); }
    QColor focusRing() const { return focusRingFor(dark_); }
    // The sidebar's texts and symbols other than the current entry: white, see-through enough to
    // step back, opaque enough to read on the light theme's primary.
    static QColor onSidebarMuted() { return QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.85f); }

    // The toolkit's neutral grey at a shade from 50 to 900 (600 is 0xFF757575).
    Q_INVOKABLE static QColor grey(int shade);

signals:
    void schemeChanged();

private:
    explicit AppTheme(QObject* parent = nullptr);

    bool dark_ = false;
};
