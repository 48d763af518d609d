// The program's part in where the keys go, under every kind of window
// manager and under none.
//
// A window manager whose focus follows the pointer through the server (twm
// with NoTitleFocus), and a server without any, leave the focus at
// PointerRoot: the keys go to whatever window is under the pointer. Qt takes
// a window for active only when the focus is given to it, so such a window
// would take typing into the control under the pointer at best, and no
// access key: the keeper has Qt count the window under the pointer as
// having the focus, as a click into it would, and no longer once the
// pointer has left it.
//
// Where no window would get the keys (a window manager that gives the focus
// to none when a window of the program closes or a new one shows), the
// window that the user has just made the program show, or the one that
// opened a dialog the user has just closed, is asked to be active; never
// while the pointer rests on another program's window, whose keys stay its
// own. Nor does a modal window take them as it shows (the toolkit asks for
// them for every one) where they go to another program's window then: a
// message shown by itself, at the start or after a wait, would take what
// the user is typing there, and a Space or Return would answer it unread.
//
// Keys that follow the pointer onto a window a modal window keeps from the
// user would be dropped: they go to the modal window. A click into a window
// of the program gives it the keys, also where Qt still counts the window
// as having them (it does so for a moment after they have left it).
#pragma once

namespace venmora::widgets {

// Installs the keeper for the application, once; every window of the program
// calls it.
void KeepFocusWithOpeners();

// For a wait in which the program reads none of the user's input (the
// pointer's crossings among it), called again and again while it lasts:
// where a window of the program holds the keys by name and no window
// manager hands them around, they follow the pointer onto another program's
// window as they do outside a wait, so that what the user types there goes
// to that program and not to the program that waits.
void KeysFollowThePointerWhileWaiting();

} // namespace venmora::widgets
