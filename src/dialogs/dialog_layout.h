// The settings dialog's layout arithmetic, free of widgets. The design is
// 621 x 352 client pixels at 96 pixels per inch and font size 9; every
// length n of the design is scaled as S(n) = ((P * n) div 96) * FS / 9,
// truncated. The dialog measures what follows the fonts (heights and the
// room its texts need), hands the numbers to LayoutSettingsDialog and
// applies the places it returns.
#pragma once

#include <array>
#include <map>
#include <string>

namespace venmora::dialogs {

struct LayoutRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const LayoutRect &) const = default;
};

// The room the texts need in the dialog's font, each the widest of the
// texts its controls may show (the captions that carry a unit, for every
// unit), with the control's own frame and margins. 0 asks for nothing.
struct DialogTextNeeds {
    int limitLabel = 0;      // row labels of the duct limits
    int limitNote = 0;       // the humidity range and the upper-limit notes
    int defaultButton = 0;   // the two "default" buttons of the air state
    int outletLabel = 0;     // row labels of the outlet limits
    int outletNote = 0;      // upper-limit notes of the outlet limits
    int unitLabelLeft = 0;   // labels of the left column of unit lists
    int unitLabelRight = 0;  // labels of the right column
    int styleButton = 0;     // New, Rename, Delete
    int moveButton = 0;      // UP, DN
    int stayOnTop = 0;       // the check box, with its box
    int themeLabel = 0;
    int fontLabel = 0;
    int commandButton = 0;   // the six along the bottom, the widest of them
    // Each of the six along the bottom, from the left (0: as the widest).
    std::array<int, 6> commandButtons{};
    int valueBox = 0;        // a value box of the limits showing a value
    int unitList = 0;        // a unit list showing its longest unit name
    // The closed drop-down lists of names, each showing its current entry
    // whole: the widest entry it may show, with the list's frame and arrow.
    // The material, theme and font lists reach further left, up to their
    // label's text, before the dialog grows for them.
    int materialList = 0;
    int materialLabel = 0;   // the material list's own label
    int languageList = 0;
    int themeList = 0;
    int fontList = 0;
    int rowHeight = 0;       // a row of label, value box and list
    int buttonHeight = 0;
    // A unit list of the left column alone (length, velocity, temperature),
    // whose units are shorter; 0: as unitList.
    int leftUnitList = 0;
};

struct DialogLayoutInput {
    int ppi = 96;              // P: the screen's pixels per inch
    int fontSize = 9;          // FS: the interface font size chosen
    int gridWidthBefore = 0;   // the style grid's width before this pass
    int comboHeight = 0;       // a drop-down list's height at the dialog's font
    int labelHeight = 0;       // a one-line label's height at the dialog's font
    int languageLabelWidth = 0;  // the language label follows its caption
    int checkBoxHeight = 0;    // the stay-on-top box
    // The widest and the highest client area the screen holds (0: no
    // bound).
    int maxClientWidth = 0;
    int maxClientHeight = 0;
    // The breadth of a scroll bar beside the dialog's content.
    int scrollBarExtent = 0;
    DialogTextNeeds needs;
};

struct DialogLayout {
    int clientWidth = 0;
    int clientHeight = 0;
    // The groups lie in a content area of their own, shown in the body: the
    // dialog above its row of buttons. Content larger than the body scrolls
    // in it; the buttons stay in view below it.
    LayoutRect body;
    int contentWidth = 0;
    int contentHeight = 0;
    int gridRowHeight = 0;     // the style grid's rows
    // Places by control name (the controls' names in the dialog), each
    // relative to its parent: the content area (the groups), a group, or
    // the dialog (the buttons along the bottom).
    std::map<std::string, LayoutRect> places;

    LayoutRect Of(const std::string &name) const;
};

// S(n) above.
int ScaleDesign(int n, int ppi, int fontSize);

// The design scaled by S(n). Where a text needs more room than the design
// gives it at this density and font, the dialog grows: wider (every column
// keeps its share of the width) until each text has its room, and higher
// where a row, a button or a list needs more height. Never wider than
// `maxClientWidth`: where the shares would take the dialog past it, the
// columns give each text the room it needs and share out the rest, and
// where that is still too wide the lists of names (materials, themes,
// fonts) show their entries cut, with a mark, before any other text is.
// Where even that is too wide, the longest texts are given less room than
// they need, all alike, and show cut with a mark (the unit lists keep
// theirs: a unit cut short reads as another); and where they would be left
// less than a few characters, the content keeps that width and scrolls
// sideways. Never higher than `maxClientHeight`: the spare height between
// the rows goes first (the style list shows fewer styles), then the content
// scrolls up and down, the buttons along the bottom always in view.
DialogLayout LayoutSettingsDialog(const DialogLayoutInput &in);

} // namespace venmora::dialogs
