// Steps of a user's journey, each through the X server: picks in drop-down
// lists with the mouse and with the keys, choices in context menus, and the
// checks of where the keyboard focus went.
#pragma once

#include "journey.h"

#include "platform/widgets/controls.h"

#include <QKeySequence>

#include <string>

namespace journey {

// Opens the list with a click on the box and picks item `index` with a
// click on it.
void PickWithMouse(Script &s, venmora::widgets::ComboBox *cb, int index);
// Opens the list of the box that has the focus with F4, moves `steps` rows
// (down; negative: up) and picks with Return.
void PickWithKeys(Script &s, venmora::widgets::ComboBox *cb, int steps);
// Opens the list with a click and closes it with Esc, picking nothing.
void OpenAndDismiss(Script &s, venmora::widgets::ComboBox *cb);

// Opens the edit's context menu with a right click and gives the point on
// the screen of its enabled entry for `command` (known by the keys the entry
// names beside its text); the menu stays open.
QPoint ContextMenuEntry(Script &s, venmora::widgets::Edit *e, QKeySequence::StandardKey command);
// The same, and a click on that entry; the pointer then rests where a user
// goes on from (see there).
void ChooseFromContextMenu(Script &s, venmora::widgets::Edit *e, QKeySequence::StandardKey command);

// Whether the window manager hands the keys to the window under the pointer
// (twm, with or without NoTitleFocus): over the bare desktop they reach no
// window, and a user brings the pointer onto the window to type into it.
bool KeysGoWithThePointer(Script &s);

// Whether `w`'s window is the active window and `w` has the keyboard focus
// within the deadline; a failure says what was found instead.
bool ExpectFocus(Script &s, QWidget *w, const std::string &after);

// Presses `key` until the control that the keys reach in `window` (the
// window's own focus widget, active or not) is an edit that takes typing;
// that edit, or null after `most` presses.
venmora::widgets::Edit *KeyToNextEdit(Script &s, QWidget *window, const std::string &key, int most = 40);

// Selects all of an edit's text with the keys and types `text` over it.
void TypeOver(Script &s, venmora::widgets::Edit *e, const std::string &text);

// The number an edit shows ("." or "," as the separator), NaN for none.
double Shown(Script &s, venmora::widgets::Edit *e);

} // namespace journey
