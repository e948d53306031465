#pragma once

#include <functional>

class QQuickWindow;

// A measuring aid for the start-up benchmark and the screenshot script, off unless the environment
// asks for it: with PELLMORE_FIRST_FRAME_PROBE=1 the program reports, on stderr, the wall-clock time
// of the first frame that shows its content and its peak memory so far, saves that frame to
// PELLMORE_FIRST_FRAME_PNG when set, then quits.
//   first-frame epoch-ms=1765870000123 peak-rss-kb=125000
namespace first_frame_probe {

bool enabled();
// `contentShown` tells whether the window shows its real content yet (not a blank start-up frame).
void install(QQuickWindow* window, std::function<bool()> contentShown);

}  // namespace first_frame_probe
