// What the settings dialog's handlers share: unit factors and names of the
// main window's unit table (an offset outside its group reaches no entry),
// the number texts of the main window, and the reading of a value edit.
#pragma once

#include "platform/widgets/controls.h"

#include <optional>
#include <string>

namespace venmora::dialogs {

// UnitFactors[first + offset]; 1 for an offset outside its group.
double FactorOf(int first, int offset);
// UnitNames[first + offset]; empty for an offset outside its group.
std::string UnitNameOf(int first, int offset);
// The main window's FormatResult: `digits` significant figures, zero
// padding, the locale's decimal separator.
std::string Figures(double value, int digits);
// A shown value that may lie below zero: "-" and the figures of its
// magnitude.
std::string SignedFigures(double value, int digits);

// Whether the change an edit reports is the user's own typing in it, not a
// text the dialog writes (showing a style, a unit change, a default button),
// wherever the focus is: a window manager can leave the keys with an edit
// that does not hold the focus, and the dialog can write into the one that
// does.
bool HoldsTyping(const widgets::Edit *edit);
// The number an edit holds, typed by the user: only while the user is typing
// in it (HoldsTyping) and it is not empty, and only when its text (the
// locale's separator taken as ".") reads as a number. Texts that the dialog
// writes into an edit are display only.
std::optional<double> TypedValue(const widgets::Edit *edit);
// The number an edit's text reads as, focus or not.
std::optional<double> EditValue(const widgets::Edit *edit);

} // namespace venmora::dialogs
