#pragma once

#include <QUrl>

class QQmlEngine;

namespace app_engine {

// The window's QML file inside the application library.
QUrl mainWindowUrl();

// Prepares an engine for the application's QML: import path, active language (from the system's
// preferred languages), and the theme that follows the system's light or dark setting.
void prepare(QQmlEngine& engine);

}  // namespace app_engine
