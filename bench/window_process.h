#pragma once
// What the window benchmarks set before they create the application, so a run measures the
// window as it runs for a user: the time zone as the window's own main() sets it, and the
// offscreen platform when there is no display to draw on.

#include <cstdlib>

namespace quorvane::bench {

inline void prepareWindowProcess() {
    // As the window's own main(): without TZ, glibc's mktime() stats /etc/localtime per call.
    setenv("TZ", ":/etc/localtime", 0);
    // Without a display the window is drawn offscreen, as it is under a display.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
}

}  // namespace quorvane::bench
