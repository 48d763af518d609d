// The settings dialog's layout arithmetic, free of widgets. The design is
// 621 x 352 client pixels at 96 pixels per inch and font size 9; every
// length n of the design is scaled as S(n) = ((P * n) div 96) * FS / 9,
// truncated. The dialog measures what follows the fonts, hands the numbers
// to LayoutSettingsDialog and applies the places it returns.
#pragma once

#include <map>
#include <string>

namespace venmora::dialogs {

struct LayoutRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const LayoutRect &) const = default;
};

struct DialogLayoutInput {
    int ppi = 96;              // P: the screen's pixels per inch
    int fontSize = 9;          // FS: the interface font size chosen
    int gridWidthBefore = 0;   // the style grid's width before this pass
    int comboHeight = 0;       // a drop-down list's height at the dialog's font
    int labelHeight = 0;       // a one-line label's height at the dialog's font
    int languageLabelWidth = 0;  // the language label follows its caption
    int checkBoxHeight = 0;    // the stay-on-top box
};

struct DialogLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    int gridRowHeight = 0;     // the style grid's rows
    int gridColumnWidth = 0;   // its one column
    // Places by control name (the controls' names in the dialog), each
    // relative to its parent: the dialog or its group.
    std::map<std::string, LayoutRect> places;

    LayoutRect Of(const std::string &name) const;
};

// S(n) above.
int ScaleDesign(int n, int ppi, int fontSize);

DialogLayout LayoutSettingsDialog(const DialogLayoutInput &in);

} // namespace venmora::dialogs
