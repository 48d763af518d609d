// A panel of another program along the top or the bottom of a test's screen,
// as a desktop's task bar stands there: a dock window that reserves its
// strip (_NET_WM_STRUT and _NET_WM_STRUT_PARTIAL), so that a window manager
// that keeps a work area (Openbox) leaves the strip out of the area it
// publishes (_NET_WORKAREA) and programs place their windows within that.
// It is an X client of its own; the panel goes when the object goes.
//
//   xtest::Panel panel(session.Name(), xtest::Panel::Edge::Bottom, 60);
//   if (!panel.WaitForWorkArea(30000)) ... // no window manager keeps one
#pragma once

#include "x_session.h"

#include <optional>
#include <string>

struct _XDisplay;

namespace xtest {

class Panel {
public:
    enum class Edge { Top, Bottom };

    // A panel `thickness` pixels of the server's screen high along `edge`,
    // as wide as the screen, shown at once.
    Panel(const std::string &display, Edge edge, int thickness);
    ~Panel();
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    // False when it could not connect to the display.
    bool Ready() const { return display_ != nullptr; }
    // The screen less the panel's strip, in the server's pixels.
    Rect Expected() const { return expected_; }
    // The work area the window manager publishes for the first desktop;
    // nothing when it publishes none.
    std::optional<Rect> WorkArea();
    // Waits until the published work area leaves the panel's strip out;
    // false when it did not within the time (no window manager, or one
    // that keeps no work area, such as twm).
    bool WaitForWorkArea(int timeoutMs);

private:
    _XDisplay *display_ = nullptr;
    unsigned long window_ = 0;
    Rect expected_;
};

} // namespace xtest
