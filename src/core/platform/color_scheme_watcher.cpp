/*
 * Settles one dark flag from three sources, in falling priority: the environment variable, the
 * desktop portal, the palette. start() makes the first decision and subscribes to the portal,
 * whose later changes arrive in onPortalSettingChanged(). Every result goes through setDark(), so
 * listeners hear of real changes only.
 */
#include "core/platform/color_scheme_watcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
constexpr int kPortalTimeoutMs = 300;
}  // namespace

ColorSchemeWatcher::ColorSchemeWatcher(QObject* parent) : QObject(parent) {}

bool ColorSchemeWatcher::portalValueIsDark(const QVariant& value) {
    QVariant inner = value;
    // The portal wraps the value in one or two variants depending on its version.
    while (inner.canConvert<QDBusVariant>() && inner.userType() == qMetaTypeId<QDBusVariant>()) {
        inner = inner.value<QDBusVariant>().variant();
    }
    // Only 1 means dark. 0, 2 and a value that is no number (toUInt gives 0) count as light, even
    // where the palette looked dark.
    return inner.toUInt() == 1;
}

void ColorSchemeWatcher::start() {
    const QByteArray forced = qgetenv("PELLMORE_COLOR_SCHEME").toLower();
    if (forced == "dark" || forced == "light") {
        // Returning here skips the portal altogether, so the forced scheme holds for the life of
        // the object.
        overridden_ = true;
        setDark(forced == "dark");
        return;
    }
    // The palette's guess comes first so that each way out below, such as a missing session bus,
    // leaves a usable answer.
    setDark(paletteIsDark());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface,
                                                       QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    // Asked once before the first frame, so a dark desktop never flashes a light window. A portal
    // that does not answer quickly leaves the palette's guess in place.
    const QDBusMessage reply = bus.call(read, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        setDark(portalValueIsDark(reply.arguments().constFirst()));
    }
    // The slot is looked up by this text at run time: renaming it or changing its parameter types
    // still compiles but ends the updates.
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
}

void ColorSchemeWatcher::onPortalSettingChanged(const QString& group, const QString& key,
                                                const QDBusVariant& value) {
    // The portal sends this signal for other settings too, so both group and key must match.
    if (!overridden_ && group == kAppearance && key == kColorScheme) {
        setDark(portalValueIsDark(value.variant()));
    }
}

void ColorSchemeWatcher::setDark(bool dark) {
    if (dark_ != dark) {
        dark_ = dark;
        emit darkChanged(dark);
    }
}

bool ColorSchemeWatcher::paletteIsDark() const {
    const QPalette palette = QGuiApplication::palette();
    // Light text on a darker window means a dark scheme: window 40 against text 230 is dark, equal
    // values are light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}
