/*
 * Fills the service registry with platform-backed implementations of the core interfaces.
 * registerPlatformServices walks a local table of named installers and runs each in its own try
 * block, so a failing one costs only its own service. The save dialog has a separate call because
 * it takes a QML engine, and that call lets exceptions through to its caller.
 */
#include "host/platform_registration.h"

#include "core/platform/clipboard.h"
#include "core/platform/keychain_secure_store.h"
#include "core/platform/quick_save_file_dialog.h"
#include "core/platform/settings_preferences_store.h"
#include "core/platform/url_opener.h"
#include "core/services/service_registry.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class SystemClipboard final : public Clipboard {
public:
    void setText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }
    QString text() const override { return QGuiApplication::clipboard()->text(); }
};

struct PlatformModule {
    // Completes the sentence "Could not register the ...", so it is written without an article.
    const char* name;
    std::function<void(ServiceRegistry&)> install;
};

}  // namespace

void registerPlatformServices(ServiceRegistry& registry) {
    const PlatformModule modules[] = {
        {"secure credential store",
         [](ServiceRegistry& r) {
             r.putPermanent<SecureStore>(std::make_shared<KeychainSecureStore>(QStringLiteral("Pellmore")));
         }},
        {"preferences store",
         [](ServiceRegistry& r) {
             r.putPermanent<PreferencesStore>(std::make_shared<SettingsPreferencesStore>());
         }},
        {"URL opener",
         [](ServiceRegistry& r) { r.putPermanent<UrlOpener>(std::make_shared<DesktopUrlOpener>()); }},
        {"clipboard",
         [](ServiceRegistry& r) { r.putPermanent<Clipboard>(std::make_shared<SystemClipboard>()); }},
    };
    for (const PlatformModule& module : modules) {
        // Catches only what derives from std::exception; anything else would leave the loop, and
        // the modules after it would not be installed.
        try {
            module.install(registry);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "Could not register the %s: %s. The application may not work as expected.\n",
                         module.name, error.what());
        }
    }
}

void registerSaveFileDialog(ServiceRegistry& registry, QQmlEngine& engine) {
    registry.putPermanent<SaveFileDialog>(std::make_shared<QuickSaveFileDialog>(&engine));
}
