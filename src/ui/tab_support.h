// What the tab handlers share: the current styles as the engines read them,
// the program values they need, messages, the clipboard and the conversion
// error that a typed number which is no number raises.
#pragma once

#include "calc/calc_types.h"
#include "ui/caption_text.h"
#include "units/unit_table.h"

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

class QColor;
class QWidget;
class TForm1;

namespace venmora::widgets {
class Edit;
class Label;
}

namespace venmora::ui {

// The hue offset of the theme on each tab: the outlet tab shows the theme's
// colours turned by 30 degrees, so that the two tabs can be told apart.
constexpr int kDuctHueOffset = 0;
constexpr int kOutletHueOffset = 30;

// A text that passed the number test but is no number.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string &text);
};

// True when the style lists name a current style (an empty list names none,
// and then no engine runs).
bool HasDuctStyle(const TForm1 &f);
bool HasOutletStyle(const TForm1 &f);

// Calc and ReCalc of a tab enabled by the tab's flow, mode and typed size,
// as a change of the flow text enables them: run also when the tab's kind
// comes to have a style, which makes them usable without the flow being
// typed again.
void EnableDuctCalculations(TForm1 &f);
void EnableOutletCalculations(TForm1 &f);

DuctStyleValues CurrentDuctStyle(const TForm1 &f);
OutletStyleValues CurrentOutletStyle(const TForm1 &f);
// Style `i` of each kind (a valid index) as the engines read it once applied.
DuctStyleValues DuctStyleAt(const TForm1 &f, int i);
OutletStyleValues OutletStyleAt(const TForm1 &f, int i);
CalcEnv Environment(const TForm1 &f);
// The decimal separator the program writes its results with.
std::string ResultSeparator(const TForm1 &f);
UnitTable Units(const TForm1 &f);

// The captions of a tab whose kind has no style yet: the texts of the
// language in force without units, and the kind's "not registered" notice
// as the summary line.
void ShowDuctCaptionsWithoutStyle(TForm1 &f);
void ShowOutletCaptionsWithoutStyle(TForm1 &f);

// The summary line of style `i` of each kind (a valid index), as the tab
// shows it once that style is applied; a duct style's line with the air
// density given.
std::string DuctSummaryLine(const TForm1 &f, int i, double density);
std::string OutletSummaryLine(const TForm1 &f, int i);
// What the lines are made of: the duct line's numbers, factors and unit
// names, and the outlet line's percent of free area, its velocity limit in
// that limit's unit (written with FormatResult, 3 digits) and the unit.
DuctSummaryInput DuctSummaryInputOf(const TForm1 &f, int i, double density);
struct OutletSummaryArgs {
    int percent = 0;
    double velocity = 0;
    std::string velocityUnit;
};
OutletSummaryArgs OutletSummaryArgsOf(const TForm1 &f, int i);
// The captions with units of style `i` (a valid index) on the panel labels,
// as applying the style sets them; nothing else changes.
void ShowDuctCaptionsOf(TForm1 &f, int i);
void ShowOutletCaptionsOf(TForm1 &f, int i);
// Those captions' texts.
DuctCaptions DuctCaptionsOf(const TForm1 &f, int i);
OutletCaptions OutletCaptionsOf(const TForm1 &f, int i);

// Density and viscosity of a duct style were stored at least once.
bool AirUsable(const TForm1 &f);

// A control's own visibility, whatever its window shows.
bool Shown(const QWidget *w);

// The error box of the tabs: string-table message `id`, caption 1094.
void ShowErrorMessage(int id);

void CopyToClipboard(const std::string &text);

// Opens a local file with the desktop's default handler for it; the path is
// handed over as a file URL, never through a shell. Tests see the path instead.
void OpenWithDesktop(const std::string &path);
void SetDesktopOpenerForTests(std::function<void(const std::string &path)> opener);

// The text without the blanks and control characters at both ends.
std::string TrimBlanks(const std::string &text);

// A whole number as the strict integer reading takes it: optional blanks
// before, an optional sign, decimal digits, nothing else. False otherwise.
bool ReadWholeNumber(const std::string &text, long long &value);

// Background colours of an editable box and of a read-only one.
QColor WindowColour();
QColor ButtonFaceColour();

// Makes a size box one to type into, or one that only shows a size, in the
// colours of that mode from the look in force: the text and background of
// a box (Text on Base), or those of a button face (ButtonText on Button),
// each pair readable as the look keeps it.
void SetSizeBoxEditable(widgets::Edit *box, bool editable);

// Gives the labels one width, that of the widest caption (in the labels'
// own fonts, which the tabs keep equal).
void EqualiseLabelWidths(std::initializer_list<widgets::Label *> labels);

// The hint of a button, shown only while `show` holds (the hint text itself
// is kept with the button).
void ShowHint(QWidget *w, bool show);

} // namespace venmora::ui
