#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

// How the window's scene is drawn, chosen before the first window exists. Where OpenGL is only a
// rasterizer running on the processor (a virtual machine, a remote desktop, a machine without a graphics
// driver), Qt Quick's software adaptation draws the same screens several times faster: it repaints only
// what changed and does not compile a shader on the processor for each new kind of item, which the
// window would wait for. Anywhere else, and whenever the environment names a backend, Qt decides.
namespace scene_graph_choice {

// Whether an OpenGL renderer's name (GL_RENDERER) is one of the processor's rasterizers.
bool isSoftwareRasterizer(const QString& renderer);

// Whether to draw with the software adaptation: nobody chose a backend through the environment and the
// OpenGL renderer, asked only then, rasterizes on the processor.
bool preferSoftware(const QProcessEnvironment& environment, const std::function<QString()>& openGlRenderer);

// The OpenGL renderer's name from a throw-away context; empty when none can be made.
QString openGlRenderer();

// The milliseconds between two frames of an animation drawn by the software adaptation: without a
// display's vertical sync to wait for, Qt asks for the next frame 5 ms after the last, and a spinner
// alone takes a processor. One refresh of the display (60 Hz when it does not say); none when the
// environment sets the delay (QT_QPA_UPDATE_IDLE_TIME).
std::optional<int> softwareFrameInterval(const QProcessEnvironment& environment, double refreshRate);

// Decides for every window to come; call after the application object and before the first window.
void apply();

}  // namespace scene_graph_choice
