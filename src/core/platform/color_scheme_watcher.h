#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>

// Follows the desktop's light or dark preference. On Linux it reads the desktop portal's
// "color-scheme" setting and listens for its changes; elsewhere it judges the system palette.
// PELLMORE_COLOR_SCHEME=dark|light overrides both (screenshots, demos).
class ColorSchemeWatcher : public QObject {
    Q_OBJECT

public:
    explicit ColorSchemeWatcher(QObject* parent = nullptr);

    bool dark() const { return dark_; }
    // Reads the current setting (briefly waiting for the portal) and starts listening.
    void start();

    // The portal's value: 1 prefers dark, 2 prefers light, 0 has no preference.
    static bool portalValueIsDark(const QVariant& value);

signals:
    void darkChanged(bool dark);

private slots:
    void onPortalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setDark(bool dark);
    bool paletteIsDark() const;

    bool dark_ = false;
    bool overridden_ = false;
};
