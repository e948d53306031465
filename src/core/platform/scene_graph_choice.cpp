#include "core/platform/scene_graph_choice.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>

#include <algorithm>
#include <array>

namespace scene_graph_choice {

bool isSoftwareRasterizer(const QString& renderer) {
    // Mesa's rasterizers (llvmpipe, softpipe, the old swrast "Software Rasterizer"), Vulkan's lavapipe
    // under zink, Windows' WARP and GDI, Apple's fallback. A hardware driver built with LLVM names LLVM
    // but none of these.
    static const std::array<QString, 7> kNames = {
        QStringLiteral("llvmpipe"),
        QStringLiteral("softpipe"),
        QStringLiteral("lavapipe"),
        QStringLiteral("software rasterizer"),
        QStringLiteral("basic render driver"),
        QStringLiteral("gdi generic"),
        QStringLiteral("apple software renderer"),
    };
    for (const QString& name : kNames) {
        if (renderer.contains(name, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool preferSoftware(const QProcessEnvironment& environment, const std::function<QString()>& openGlRenderer) {
    for (const char* chosen : {"QT_QUICK_BACKEND", "QSG_RHI_BACKEND", "QMLSCENE_DEVICE"}) {
        if (!environment.value(QString::fromLatin1(chosen)).isEmpty()) {
            return false;
        }
    }
    return isSoftwareRasterizer(openGlRenderer());
}

QString openGlRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        return {};
    }
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

std::optional<int> softwareFrameInterval(const QProcessEnvironment& environment, double refreshRate) {
    if (environment.contains(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"))) {
        return std::nullopt;
    }
    const double rate = refreshRate >= 1.0 ? refreshRate : 60.0;
    return std::max(1, static_cast<int>(1000.0 / rate));
}

void apply() {
    // Only where Qt would draw with OpenGL: elsewhere its own graphics API knows its adapters.
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) {
        return;
    }
    if (preferSoftware(QProcessEnvironment::systemEnvironment(), openGlRenderer)) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Read by Qt once, at a window's first request for a frame: none has been made yet.
        if (const std::optional<int> interval = softwareFrameInterval(
                QProcessEnvironment::systemEnvironment(), screen ? screen->refreshRate() : 0.0)) {
            qputenv("QT_QPA_UPDATE_IDLE_TIME", QByteArray::number(*interval));
        }
    }
}

}  // namespace scene_graph_choice
