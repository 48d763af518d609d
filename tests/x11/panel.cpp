/*
 * Puts a dock window on its own X connection and watches how the window manager answers. The
 * constructor works out the work area that should remain, sets the window's properties and only
 * then maps it. WaitForWorkArea polls WorkArea until the published rectangle equals the computed
 * one.
 */
#include "panel.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace xtest {

namespace {

Atom AtomNamed(Display *d, const char *name) { return XInternAtom(d, name, False); }

} // namespace

// On a 1280 by 800 screen with thickness 60, a bottom panel starts at y 740 and expects {0, 0,
// 1280, 740}; a top panel expects {0, 60, 1280, 740}.
Panel::Panel(const std::string &display, Edge edge, int thickness)
{
    display_ = XOpenDisplay(display.c_str());
    if (!display_)
        return;
    Display *d = display_;
    const int screen = DefaultScreen(d);
    const int width = DisplayWidth(d, screen), height = DisplayHeight(d, screen);
    const int top = edge == Edge::Top ? 0 : height - thickness;
    expected_ = {0, edge == Edge::Top ? thickness : 0, width, height - thickness};
    window_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(thickness), 0, 0, WhitePixel(d, screen));
    // Where it stands, so that a window manager that places windows itself
    // leaves it there.
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = 0;
    hints.y = top;
    hints.width = hints.min_width = hints.max_width = width;
    hints.height = hints.min_height = hints.max_height = thickness;
    XSetWMNormalHints(d, window_, &hints);
    const Atom dock = AtomNamed(d, "_NET_WM_WINDOW_TYPE_DOCK");
    XChangeProperty(d, window_, AtomNamed(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&dock), 1);
    // left, right, top, bottom; then the start and end of each strip along
    // its edge.
    long strut[12] = {};
    if (edge == Edge::Top) {
        strut[2] = thickness;
        strut[9] = width - 1;
    } else {
        strut[3] = thickness;
        strut[11] = width - 1;
    }
    XChangeProperty(d, window_, AtomNamed(d, "_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 12);
    XChangeProperty(d, window_, AtomNamed(d, "_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 4);
    XStoreName(d, window_, "panel");
    XMapWindow(d, window_);
    // Pushes the buffered requests to the server, as no event loop here would flush them.
    XSync(d, False);
}

Panel::~Panel()
{
    if (!display_)
        return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    XCloseDisplay(display_);
}

std::optional<Rect> Panel::WorkArea()
{
    if (!display_)
        return std::nullopt;
    Display *d = display_;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::optional<Rect> area;
    // Asks for four values only, the first desktop's rectangle. The call also returns Success when
    // the property does not exist, so format and count must be checked before data is read.
    if (XGetWindowProperty(d, DefaultRootWindow(d), AtomNamed(d, "_NET_WORKAREA"), 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 4) {
        const auto *v = reinterpret_cast<const long *>(data);
        area = Rect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    }
    if (data)
        XFree(data);
    return area;
}

bool Panel::WaitForWorkArea(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // An empty optional never equals a Rect, so an unpublished area just means another round.
        // Reading before checking the deadline gives at least one look even with a timeout of 0.
        if (WorkArea() == expected_)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace xtest
