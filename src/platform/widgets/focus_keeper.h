// The keyboard focus stays with the program's windows across its drop-down
// lists, menus and dialogs, also under a window manager that gives the focus
// to whatever window the pointer is over.
//
// Such a manager takes the focus away from a window as soon as the pointer
// enters one of its drop-down lists (an unmanaged window), and gives it to no
// window when a dialog closes: Qt then takes the application for inactive,
// closes the open list by itself, and after a list or a dialog has closed no
// window is active, so the edit that keys reach does not hold the focus. The
// keeper answers both: while a list of the program is open the focus goes
// straight back to the window that opened it, and when a list, a menu or a
// dialog closes with no window active, the window that opened it is active
// again with the focus where it was. A dialog that has just shown, or a
// window that has just had the focus back, keeps it against the manager's
// own move that the mapping or unmapping under a still pointer set off.
#pragma once

namespace venmora::widgets {

// Installs the keeper for the application, once; every window of the program
// calls it.
void KeepFocusWithOpeners();

} // namespace venmora::widgets
