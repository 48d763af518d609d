// Docking of child controls to the edges of their container, and bounds
// changes that take effect at once.
//
// A docked control keeps its own height (top, bottom) or width (left, right)
// and gets the container's full inner width (height); the client-docked
// control fills what is left. Controls docked to one edge are stacked in the
// order they were docked: the first one docked to the bottom is the lowest.
// Hidden controls take no room. Controls not docked keep the bounds code
// gives them, relative to the container's top-left corner.
//
// Qt delivers resize events of hidden windows only when they are shown; the
// window's layout code, however, reads bounds back right after setting them.
// So the bounds helpers below re-dock the affected containers at once,
// whether or not the window is visible yet.
#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QWidget;

namespace venmora::widgets {

enum class Align { None, Top, Bottom, Left, Right, Client };

// Docks w inside its parent (w must have a parent). Docking again with
// another edge moves it to the end of that edge's stack.
void SetAlign(QWidget *w, Align align);
Align AlignOf(const QWidget *w);

// Keeps w's right edge at its present distance from its parent's right edge
// (w stretches with the parent's width).
void AnchorRight(QWidget *w);

// A container that arranges its children by rules of its own (the page
// control) implements this; ArrangeTree calls it instead of docking.
class CustomArrange {
public:
    virtual ~CustomArrange() = default;
    virtual void ArrangeChildren() = 0;
};

// Re-docks the children of w, and theirs, at once.
void ArrangeTree(QWidget *w);
// After w's bounds changed: re-dock its parent (when w is docked) and w's own
// children.
void BoundsChanged(QWidget *w);

// Bounds setters in the container's coordinates; each takes effect at once.
void SetBounds(QWidget *w, int left, int top, int width, int height);
void SetLeft(QWidget *w, int left);
void SetTop(QWidget *w, int top);
void SetWidth(QWidget *w, int width);
void SetHeight(QWidget *w, int height);

// The bounds of a window with its frame and caption (screen coordinates),
// and the setter that places the frame there. Without a window manager
// (offscreen) frame and client coincide.
QRect OuterBounds(const QWidget *window);
void SetOuterBounds(QWidget *window, int left, int top, int width, int height);
// Outer bounds worked out from the frame a window has (its thickness on
// each side: none before a window manager has framed the window).
using OuterBoundsRule = std::function<QRect(const QMargins &frame)>;
// Places the window by `rule` now, with the frame it has now, and, when it
// has none yet, once more when a window manager has framed it: a size or
// place that depends on the frame (a centred window, a client of at least
// some height) holds once the frame is known. SetOuterBounds is the rule
// that gives the same bounds whatever the frame.
void PlaceByFrame(QWidget *window, OuterBoundsRule rule);
// Where Qt scales the screen by a fraction, it knows a window's frame only
// to the nearest logical pixel: the frame may reach this much further on
// each side than Qt says (1 there, else 0).
int FrameSlack(const QWidget *window);
// Client size of a window (the area inside its frame); a placement waiting
// for the frame is dropped.
void SetClientSize(QWidget *window, int width, int height);

} // namespace venmora::widgets
