// What the X server tells of the keyboard focus and the pointer, for the
// focus keeper (focus_keeper.cpp): the program's connection, the top-level
// windows of the screen, and whether a window manager hands the focus.
// Built only where the program runs on Qt's X platform with xcb at hand.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace venmora::widgets::x {

// Qt's connection to the X server; null off X.
xcb_connection_t *Connection();

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The root window of the program's screen.
xcb_window_t Root(xcb_connection_t *c);

// The screen's top-level window that holds `w` (a window manager's frame,
// or `w` itself without one); 0 when there is none.
xcb_window_t TopOf(xcb_connection_t *c, xcb_window_t w);

// Whether a window manager of the kind today's desktops run marks the root
// with its own window: such a manager gives the keys to windows itself, a
// new window and a dialog's opener included, and moves them through
// PointerRoot only in passing (to a window of its own, for a moment).
bool ManagerHandsTheFocus(xcb_connection_t *c);

// The root's child that shows at `x`, `y` once `closed` has gone: the
// highest one shown there but `closed`; 0 over the bare desktop.
xcb_window_t UnderAllBut(xcb_connection_t *c, xcb_window_t root, xcb_window_t closed, int x, int y);

// Whether the root's child `top` holds one of the program's windows: a
// shown one, or one closed a moment ago whose frame the window manager has
// not taken away yet.
bool HoldsOurs(xcb_connection_t *c, xcb_window_t top);

// The window that holds the keys: a window, or XCB_NONE, or
// XCB_INPUT_FOCUS_POINTER_ROOT; XCB_NONE also when the server did not
// answer.
xcb_window_t FocusWindow(xcb_connection_t *c);

// Whether the keys go to another program's window now: that window holds
// them by name, or they follow the pointer (PointerRoot) and it rests on
// that window.
bool KeysWithAnotherProgram(xcb_connection_t *c);

// Where the keys go to another program's window, asks for them to stay
// there, with the server's time: a request for them made with an earlier
// time is then passed over by the server. False where they are not with
// another program.
bool KeysStayWithAnotherProgram(xcb_connection_t *c);

// Has the server tell the program as the keys move to no window at all
// (focus events on the root), besides what Qt asked of the root.
void WatchRootFocus(xcb_connection_t *c);

// The keys to whatever window the pointer rests on, as the server gives
// them before any program asks (PointerRoot). `time`: that of the event
// that called for it, so that a window manager's later move for the same
// event wins.
void KeysToPointer(xcb_connection_t *c, xcb_timestamp_t time);

} // namespace venmora::widgets::x
