#pragma once
// Where the main window opens at start-up: the arithmetic alone, over the
// primary screen and the values the settings file kept, so that it can be
// checked without a display.

namespace venmora::startup {

// The primary screen in screen coordinates: the whole display, the area
// under a task bar or panel included.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A window's outer bounds (frame and caption included).
struct OuterBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const OuterBounds &) const = default;
};

struct ClientSize {
    int width = 0;
    int height = 0;
    bool operator==(const ClientSize &) const = default;
};

// Saved placement: `stored` holds the four values as read from the [Window]
// section (each is already the current value when its key was missing or not
// a whole number). A window past the right or bottom edge is pulled back
// flush with it, then the top-left corner is kept at or past the screen's
// origin. A stored width or height of 0 or less would make the window
// vanish, so the current one is kept instead; one larger than `available`
// (the screen without its panels) is brought down to it: a window of
// millions of pixels takes seconds and gigabytes to paint, at every start.
// An empty `available` bounds nothing. The sums are formed in 64 bits:
// values near the ends of the int range cannot wrap.
OuterBounds RestoredBounds(const OuterBounds &stored, const OuterBounds &current,
                           const ScreenArea &screen, const ScreenArea &available);

// A stored panel height, at least 1 pixel and, when `maxHeight` is
// positive, at most that.
int RestoredPanelHeight(int stored, int maxHeight);

// First start: the client size scaled to the screen's logical density
// (260 x 340 at 96 dpi); product first, quotient truncated.
ClientSize DefaultClientSize(int pixelsPerInch);

// First start: the next client width to try when a value box of the
// properties panels is `deficit` pixels narrower than its text needs. Every
// value box grows by at least 0.45 pixel for each pixel of window width, so
// the deficit divided by 0.45 (rounded up) is enough but for the layout's
// truncations, which a second round makes up. Never narrower than
// `clientWidth`, never wider than `maxClientWidth` (unless already wider);
// a deficit of 0 or less keeps `clientWidth`.
int FittedClientWidth(int clientWidth, int deficit, int maxClientWidth);

// First start: the properties panels end 2 pixels below their last row.
int DefaultPanelHeight(int lowestRowTop, int lowestRowHeight);

// First start: the window centred on the whole screen, halves truncated
// toward zero (a window larger than the screen overhangs both sides).
OuterBounds CentredBounds(int outerWidth, int outerHeight, const ScreenArea &screen);

// First start: the window made no larger than the work area (the screen
// without its panels) and moved onto it as little as it takes, so that its
// caption and every edge are in reach. An empty work area bounds nothing.
OuterBounds OnWorkArea(const OuterBounds &wanted, const ScreenArea &workArea);

// After a restart for a new font or language, or on a start with a stored
// placement: the restored outer bounds made wider and taller where the
// client (the outer size less the frame's `frame` thickness, both sides
// together) would be narrower or lower than `leastClient`, within the size
// of `available` (never narrower or lower than restored), and then pulled
// onto `screen` as a stored placement is.
OuterBounds RaisedBounds(const OuterBounds &restored, const ClientSize &frame, const ClientSize &leastClient,
                         const ScreenArea &screen, const ScreenArea &available);

} // namespace venmora::startup
