#include "dialogs/dialog_layout.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace venmora::dialogs {

namespace {

// Truncation toward zero, as the layout's arithmetic is written.
int T(double x) { return static_cast<int>(x); }

} // namespace

LayoutRect DialogLayout::Of(const std::string &name) const
{
    const auto it = places.find(name);
    return it == places.end() ? LayoutRect{} : it->second;
}

int ScaleDesign(int n, int ppi, int fontSize) { return (ppi * n) / 96 * fontSize / 9; }

namespace {

// How the columns share the width: in the design's proportions, or packed,
// each text given the room it needs and the rest shared out, for a screen
// too narrow for the proportions.
enum class Arrangement { Design, Packed };

// The widths of one arrangement of the dialog, as the columns share a client
// area `cw` wide.
struct Columns {
    int H = 0;            // left column of the upper row: style list
    int R = 0;            // right column of the upper row: limits
    int HU = 0;           // left column of the lower row: units
    int RU = 0;           // right column of the lower row: interface
    int styleButton = 0;  // New, Rename, Delete
    int unitList = 0;     // k: the six unit lists; packed, those of the right column
    int leftUnitList = 0; // the left column's: k, or packed, as wide as its units need
    int leftList = 0;     // left of the left unit lists
    int rightList = 0;    // left of the right unit lists
    int boxW = 0, boxLeft = 0;  // duct limits' value boxes
    int oBoxW = 0, oBoxLeft = 0;  // outlet limits' value boxes
    std::array<int, 6> command{};  // the six buttons along the bottom
    int commandLeft = 0;
};

// What each of the six buttons along the bottom needs.
std::array<int, 6> CommandNeeds(const DialogTextNeeds &n)
{
    std::array<int, 6> need = n.commandButtons;
    for (int &w : need)
        if (w <= 0)
            w = n.commandButton;
    return need;
}

// A value box of the limits from `designLeft`, `designWidth` wide, made
// `least` wide where it is narrower, moved right where its label needs more
// room (`labelEnd`, the least left) and then made narrower, down to
// `least`, and moved back left where what follows it (`trail` from its
// right edge) would reach past `right`.
void FitBox(int &left, int &width, int labelEnd, int least, int trail, int right)
{
    width = std::max(width, least);
    left = std::max(left, labelEnd);
    int over = left + width + trail - right;
    if (over <= 0)
        return;
    const int narrower = std::min(over, std::max(0, width - least));
    width -= narrower;
    over -= narrower;
    left -= std::min(over, std::max(0, left - labelEnd));
}

// The left edge of a list that ends at `right`: the design's `designLeft`,
// or further left where its text `need`s more room, but not past `leftmost`
// (the end of its label's text).
int ListLeft(int designLeft, int right, int need, int leftmost)
{
    return std::min(designLeft, std::max(leftmost, right - need));
}

// The places of the lists of names in one arrangement.
struct NameLists {
    int zlistLeft = 0, zlistRight = 0;
    int sknLeft = 0, sknRight = 0;
    int nameLeft = 0, nameRight = 0;
};

// The material list in the limits `R` wide, its box's left at `boxLeft`;
// the theme and font lists in the interface group `RU` wide.
NameLists NameListsFor(int R, int boxLeft, int RU, const DialogTextNeeds &n, int comboHeight)
{
    NameLists l;
    l.zlistRight = R - 2;
    l.zlistLeft = ListLeft(boxLeft, l.zlistRight, n.materialList, 3 + n.materialLabel + 2);
    l.sknRight = RU - 2;
    l.sknLeft = ListLeft(l.sknRight - T(0.4 * RU), l.sknRight, n.themeList, 2 + n.themeLabel + 2);
    l.nameRight = RU - 2 - 2 * comboHeight - 2;
    l.nameLeft = ListLeft(l.nameRight - T(0.6 * RU), l.nameRight, n.fontList, n.fontLabel + 4);
    return l;
}

// Whether the interface group `RU` wide gives its texts their room.
bool InterfaceFits(int RU, const DialogLayoutInput &in, int comboHeight)
{
    const DialogTextNeeds &n = in.needs;
    const int lagW = T(0.3 * RU);
    const int lanLeft = RU - 2 - lagW - 2 - in.languageLabelWidth;
    const int sizeLeft = RU - 2 - 2 * comboHeight;
    const int nameLeft = sizeLeft - 2 - T(0.6 * RU);
    const NameLists lists = NameListsFor(RU, 0, RU, n, comboHeight);
    return 11 + n.stayOnTop + 4 <= lanLeft && n.themeLabel <= T(0.4 * RU) && n.fontLabel <= nameLeft - 4 &&
           n.languageList <= lagW && n.themeList <= lists.sknRight - lists.sknLeft &&
           n.fontList <= lists.nameRight - lists.nameLeft;
}



// The least width of the interface group at which its texts have their
// room (at most `widest`).
int InterfaceNeed(const DialogLayoutInput &in, int comboHeight, int widest)
{
    int face = 1;
    while (face < widest && !InterfaceFits(face, in, comboHeight))
        ++face;
    return face;
}

// The six buttons along the bottom of a dialog `cw` wide: in the design a
// sixth of the width each; packed, each as wide as its caption, the rest
// shared out, the row centred.
void CommandRow(int cw, const DialogTextNeeds &n, Arrangement a, Columns &c)
{
    const std::array<int, 6> commandNeed = CommandNeeds(n);
    const int w6 = T(cw / 6.0 - 4);
    c.command.fill(w6);
    c.commandLeft = T(0.5 * (cw - 6 * w6 - 10));
    if (a == Arrangement::Design)
        return;
    int sum = 0;
    for (const int w : commandNeed)
        sum += w;
    const int extra = cw - 14 - 10 - sum;
    if (extra >= 0) {
        for (std::size_t i = 0; i < c.command.size(); ++i)
            c.command[i] = std::max(w6, commandNeed[i] + extra / 6);
        int total = 10;
        for (const int w : c.command)
            total += w;
        if (total > cw - 14) {
            for (std::size_t i = 0; i < c.command.size(); ++i)
                c.command[i] = commandNeed[i] + extra / 6;
            total = 10;
            for (const int w : c.command)
                total += w;
        }
        c.commandLeft = T(0.5 * (cw - total));
    }
}

// The six along the bottom of a dialog `cw` wide whose captions need more
// room than it has: a caption that needs less than an even share has what
// it needs, and the others share the rest alike, the row centred. False,
// leaving `c` as it is, where every caption has its room.
bool SharedCommandRow(int cw, const DialogTextNeeds &n, Columns &c)
{
    const std::array<int, 6> need = CommandNeeds(n);
    int room = cw - 14 - 10;
    int sum = 0;
    for (const int w : need)
        sum += w;
    if (sum <= room)
        return false;
    std::array<int, 6> ascending = need;
    std::sort(ascending.begin(), ascending.end());
    int left = 6;
    for (const int w : ascending) {
        if (w > room / left)
            break;
        room -= w;
        --left;
    }
    const int share = left > 0 ? std::max(0, room / left) : 0;
    int total = 10;
    for (std::size_t i = 0; i < need.size(); ++i) {
        c.command[i] = std::min(need[i], share);
        total += c.command[i];
    }
    c.commandLeft = T(0.5 * (cw - total));
    return true;
}

// What the groups of each row would take to give every text its room,
// where the texts have less: the room there is is shared out in proportion.
struct Wants {
    int style = 0, limits = 0;   // upper row
    int units = 0, face = 0;     // lower row
};

int StyleWant(const DialogTextNeeds &n, int styleButton, int upWidth)
{
    return std::max(3 * std::max(styleButton, n.styleButton) + 12, upWidth + 10);
}

int LimitsWant(const DialogTextNeeds &n)
{
    return std::max(3 + n.limitLabel + 5 + n.valueBox + 3 + std::max(n.limitNote, n.defaultButton + 3),
                    n.outletLabel + 16 + n.valueBox + 3 + n.outletNote + 3);
}

// What a unit list of the left column needs: as much as those of the right
// column, or, `narrower` (where texts are cut for want of room), what its
// own units take.
int LeftUnitNeed(const DialogTextNeeds &n, bool narrower)
{
    return narrower && n.leftUnitList > 0 ? n.leftUnitList : n.unitList;
}

int UnitsWant(const DialogTextNeeds &n, bool narrower)
{
    return n.unitLabelLeft + 4 + LeftUnitNeed(n, narrower) + 2 + n.unitLabelRight + 2 + n.unitList + 3;
}

// `face`: InterfaceNeed, for a packed arrangement; `wants`, for texts given
// less than they need.
Columns ColumnsFor(int cw, const DialogLayoutInput &in, Arrangement a, int upWidth, int face = 0,
                   const Wants *wants = nullptr)
{
    const DialogTextNeeds &n = in.needs;
    Columns c;
    c.H = c.HU = T(0.5 * (cw - 9));
    c.styleButton = T((in.gridWidthBefore - 6) / 3.0);
    if (a == Arrangement::Packed) {
        // Each row split where its left group gets what it needs and its
        // right group too, as near the middle as they allow (or, with texts
        // cut, in proportion to what each would take): the style list
        // beside the limits, the units beside the interface.
        const int style = StyleWant(n, c.styleButton, upWidth);
        const int limits = LimitsWant(n);
        const int units = UnitsWant(n, wants != nullptr);
        const int row = cw - 2;
        if (wants) {
            c.H = T(static_cast<double>(row) * wants->style / std::max(1, wants->style + wants->limits));
            c.HU = T(static_cast<double>(row) * wants->units / std::max(1, wants->units + wants->face));
        }
        if (style + limits <= row)
            c.H = std::clamp(c.H, style, row - limits);
        if (units + face <= row)
            c.HU = std::clamp(c.HU, units, row - face);
    }
    c.R = cw - 2 - c.H;
    c.RU = cw - 2 - c.HU;
    c.unitList = c.leftUnitList = T(0.25 * c.HU - 3);
    c.leftList = T(0.5 * c.HU - c.unitList - 1);
    c.rightList = c.HU - 3 - c.unitList;
    c.boxW = T(0.2 * c.R);
    c.boxLeft = T(0.5 * c.R);
    c.oBoxW = T(0.2 * c.R);
    c.oBoxLeft = T(0.6 * c.R);
    CommandRow(cw, n, a, c);
    if (a == Arrangement::Design)
        return c;

    // Units: the lists as wide as their longest unit (with texts cut, those
    // of each column as their own), each label column as its widest
    // caption, a quarter of what is left to each.
    const int slack = c.HU - UnitsWant(n, wants != nullptr);
    if (slack >= 0) {
        c.leftUnitList = LeftUnitNeed(n, wants != nullptr) + slack / 4;
        c.unitList = n.unitList + slack / 4;
        c.leftList = n.unitLabelLeft + 4 + slack / 4;
        c.rightList = c.HU - 3 - c.unitList;
    }
    // Limits: the boxes keep room for a value; their labels and what
    // follows them take what they need.
    FitBox(c.boxLeft, c.boxW, n.limitLabel + 5, n.valueBox, 3 + std::max(n.limitNote, n.defaultButton + 3), c.R);
    FitBox(c.oBoxLeft, c.oBoxW, n.outletLabel + 16, n.valueBox, 3 + n.outletNote + 3, c.R);
    return c;
}

// Whether every text has its room in the arrangement of `c`. The left unit
// labels reach past their group's edge by design: their text must end within
// the group, 2 pixels inside its frame.
bool TextsFit(const Columns &c, const DialogLayoutInput &in, int upWidth, int comboHeight)
{
    const DialogTextNeeds &n = in.needs;
    const int styleButton = std::max(c.styleButton, n.styleButton);
    const int gridRoom = c.H - 9 - upWidth;
    const NameLists lists = NameListsFor(c.R, c.boxLeft, c.RU, n, comboHeight);
    const std::array<int, 6> commandNeed = CommandNeeds(n);
    for (std::size_t i = 0; i < c.command.size(); ++i)
        if (commandNeed[i] > c.command[i])
            return false;
    return 3 + 3 * styleButton + 6 <= c.H - 3 &&
           gridRoom > 0 &&
           n.unitLabelLeft + 4 <= c.leftList &&
           n.unitLabelRight + 2 <= c.rightList - 2 - c.leftList - c.leftUnitList &&
           n.limitLabel <= c.boxLeft - 5 &&
           n.limitNote <= c.R - 3 - c.boxLeft - c.boxW &&
           n.defaultButton <= c.R - 3 - (c.boxLeft + c.boxW + 3) &&
           n.outletLabel <= c.oBoxLeft - 16 &&
           n.outletNote <= c.R - 3 - (c.oBoxLeft + c.oBoxW + 3) &&
           n.valueBox <= std::min(c.boxW, c.oBoxW) &&
           n.unitList <= c.unitList && LeftUnitNeed(n, true) <= c.leftUnitList &&
           n.materialList <= lists.zlistRight - lists.zlistLeft &&
           InterfaceFits(c.RU, in, comboHeight);
}

// The needs that CappedTexts caps.
std::vector<int *> CappedNeeds(DialogTextNeeds &n)
{
    std::vector<int *> needs = {&n.limitLabel,   &n.limitNote,     &n.defaultButton,  &n.outletLabel, &n.outletNote,
                                &n.unitLabelLeft, &n.unitLabelRight, &n.styleButton,   &n.moveButton,  &n.stayOnTop,
                                &n.themeLabel,   &n.fontLabel,     &n.commandButton,  &n.languageList};
    for (int &w : n.commandButtons)
        needs.push_back(&w);
    return needs;
}

// Every text's need at most `cap` pixels, the language list's too (the unit
// lists keep theirs: a unit name cut short reads as any unit that starts
// alike, "m…" for "m, mm" and "m³/h"; the lists of names keep theirs: they
// cut their entries themselves, and the material list reaches left no
// further than its label's whole text).
// The value boxes keep theirs: a number being typed is never cut.
DialogLayoutInput CappedTexts(const DialogLayoutInput &in, int cap)
{
    DialogLayoutInput out = in;
    for (int *need : CappedNeeds(out.needs))
        *need = std::min(*need, cap);
    return out;
}

struct WidthFit {
    int cw = 0;
    Arrangement arrangement = Arrangement::Design;
    int face = 0;
    DialogLayoutInput input;     // the needs the arrangement gives room to
    std::optional<Wants> wants;  // with texts cut: what they would take
};

// The content's width within `widest`: the design's width, or as much more
// as the texts need, first in the design's proportions, then packed, then
// with the lists of names cut; then with the longest texts given less than
// they need (the most that fits, all alike), but a few characters at
// least: where that is still too wide, the content is as wide as that takes
// (it scrolls sideways). Unbounded, the design's proportions as wide as the
// texts need.
WidthFit FitWidth(const DialogLayoutInput &in, int widest, int designWidth, int upW, int cbh)
{
    const auto withoutNames = [](DialogLayoutInput input) {
        input.needs.materialList = input.needs.themeList = input.needs.fontList = 0;
        return input;
    };
    const auto fits = [&](int cw, const DialogLayoutInput &input, Arrangement a, int face) {
        return TextsFit(ColumnsFor(cw, input, a, upW, face), input, upW, cbh);
    };
    const DialogLayoutInput names = withoutNames(in);
    const std::pair<Arrangement, const DialogLayoutInput *> tries[] = {
        {Arrangement::Design, &in}, {Arrangement::Packed, &in}, {Arrangement::Packed, &names}};
    for (const auto &[a, input] : tries) {
        const int face = a == Arrangement::Packed ? InterfaceNeed(*input, cbh, widest) : 0;
        for (int cw = std::min(designWidth, widest); cw <= widest; ++cw)
            if (fits(cw, *input, a, face))
                return {cw, a, face, in, std::nullopt};
        if (in.maxClientWidth <= 0)
            return {widest, a, face, in, std::nullopt};
    }
    // A cap on the texts' room: the most that fits at the widest, the room
    // shared out as the texts would take it.
    const Wants wants{StyleWant(in.needs, T((in.gridWidthBefore - 6) / 3.0), upW), LimitsWant(in.needs),
                      UnitsWant(in.needs, true), InterfaceNeed(names, cbh, std::max(widest, 4 * designWidth))};
    const auto cappedFits = [&](int cw, const DialogLayoutInput &input, int face) {
        return TextsFit(ColumnsFor(cw, input, Arrangement::Packed, upW, face, &wants), input, upW, cbh);
    };
    const auto capped = [&](int cap, int cw) {
        const DialogLayoutInput input = withoutNames(CappedTexts(in, cap));
        return cappedFits(cw, input, InterfaceNeed(input, cbh, widest));
    };
    const int least = std::max(1, 3 * in.labelHeight);
    const int fourTimes = std::max(widest, 4 * designWidth);
    const DialogLayoutInput leastInput = withoutNames(CappedTexts(in, least));
    const int leastFace = InterfaceNeed(leastInput, cbh, fourTimes);
    int cw = widest;
    while (cw < fourTimes && !cappedFits(cw, leastInput, leastFace))
        ++cw;
    int cap = least;
    if (cw == widest) {
        int most = least;
        DialogTextNeeds n = in.needs;
        for (const int *need : CappedNeeds(n))
            most = std::max(most, *need);
        while (most - cap > 1) {
            const int mid = cap + (most - cap) / 2;
            (capped(mid, cw) ? cap : most) = mid;
        }
    }
    const DialogLayoutInput input = CappedTexts(in, cap);
    return {cw, Arrangement::Packed, InterfaceNeed(withoutNames(input), cbh, widest), input, wants};
}

} // namespace

DialogLayout LayoutSettingsDialog(const DialogLayoutInput &in)
{
    DialogLayout out;
    auto S = [&](int n) { return ScaleDesign(n, in.ppi, in.fontSize); };
    auto &p = out.places;

    // Buttons and the rows of the duct limits: the design's height, or what
    // the font needs; UP and DN half as wide again as high, or as their
    // captions need.
    const int bh = std::max(S(23), in.needs.buttonHeight);   // button height, also the buttons' top
    const int h = std::max(S(23), in.needs.rowHeight);       // rows of the duct limits
    const int cbh = in.comboHeight;
    const int upW = std::max(T(1.5 * bh), in.needs.moveButton);

    // Heights: the design's, or what the rows need; on a screen too low for
    // them, the spare height between the rows goes first, from the upper
    // groups (the style list shows fewer styles), then from the lower ones,
    // then from around the buttons. The upper groups hold nine rows of the
    // duct limits, the lower ones four of unit lists (the first under the
    // caption), each with a little gap.
    const int upperLeast = 9 * h + 8;
    const int lowerLeast = 4 * cbh + 3;
    const int stripLeast = bh + 6;
    int upperHeight = std::max(S(216), upperLeast);
    int lowerHeight = std::max(S(100), lowerLeast);
    int bottomStrip = std::max(S(352) - S(216) - S(100), stripLeast);
    const auto lower = [&](int room) {
        int over = upperHeight + lowerHeight + bottomStrip - room;
        for (auto [height, least] : {std::pair{&upperHeight, upperLeast}, std::pair{&lowerHeight, lowerLeast},
                                     std::pair{&bottomStrip, stripLeast}}) {
            const int give = std::clamp(over, 0, *height - least);
            *height -= give;
            over -= give;
        }
        return over <= 0;
    };

    // Width: see FitWidth. Content that scrolls up and down has a scroll bar
    // beside it; content that scrolls sideways one below it.
    const int designWidth = S(621);
    const int widest = in.maxClientWidth > 0 ? std::min(4 * designWidth, in.maxClientWidth) : 4 * designWidth;
    const int sb = in.scrollBarExtent;
    WidthFit fit = FitWidth(in, widest, designWidth, upW, cbh);
    bool across = in.maxClientWidth > 0 && fit.cw > widest;
    bool down = in.maxClientHeight > 0 && !lower(in.maxClientHeight - (across ? sb : 0));
    if (down) {
        fit = FitWidth(in, std::max(1, widest - sb), designWidth, upW, cbh);
        across = fit.cw > widest - sb;
    }
    const DialogTextNeeds &need = fit.input.needs;
    const int cw = fit.cw;
    const Columns col = ColumnsFor(cw, fit.input, fit.arrangement, upW, fit.face, fit.wants ? &*fit.wants : nullptr);
    const int H = col.H, R = col.R;           // upper row: style list, limits
    const int HU = col.HU, RU = col.RU;       // lower row: units, interface
    const int lowerTop = upperHeight;
    const int contentHeight = lowerTop + lowerHeight;
    // The dialog: the content whole where it fits, else the room there is.
    const int viewWidth = in.maxClientWidth > 0 ? std::min(cw, widest - (down ? sb : 0)) : cw;
    const int dw = viewWidth + (down ? sb : 0);
    const int bodyHeight = down ? in.maxClientHeight - bottomStrip : contentHeight + (across ? sb : 0);
    const int ch = bodyHeight + bottomStrip;
    out.clientWidth = dw;
    out.clientHeight = ch;
    out.body = {0, 0, dw, bodyHeight};
    out.contentWidth = cw;
    out.contentHeight = contentHeight;
    const int upperFinal = lowerTop - 4;      // the upper groups end 4 pixels above the lower
    p["StyleG"] = {0, 0, H, upperFinal};
    p["d_area"] = {H, 0, R, upperFinal};
    p["h_area"] = {H, 0, R, upperFinal};
    p["G_unit"] = {0, lowerTop, HU, lowerHeight};
    p["GB_UI"] = {HU, lowerTop, RU, lowerHeight};

    // Style group: three buttons on top, the grid with UP and DN beside it.
    const int b = std::max(col.styleButton, need.styleButton);
    p["NewBTN"] = {3, bh, b, bh};
    p["RenameBTN"] = {3 + b + 3, bh, b, bh};
    p["DelBTN"] = {3 + b + 3 + b + 3, bh, b, bh};
    const int upLeft = H - 3 - upW;
    const int gridTop = bh + bh + 6;
    const int gridW = H - 9 - upW;
    p["SGN"] = {4, gridTop, gridW, upperFinal - 3 - gridTop};
    p["btnUP"] = {upLeft, gridTop, upW, bh};
    p["btnDN"] = {upLeft, gridTop + bh + 3, upW, bh};
    out.gridRowHeight = bh;

    // Units group: two columns of three lists, labels right-justified
    // before them.
    const int k = col.unitList, kLeft = col.leftUnitList;
    const int leftCol = col.leftList;
    const int rightCol = col.rightList;
    const int leftLabelW = HU - 2 - leftCol;
    const int rightLabelW = rightCol - 2 - leftCol - kLeft;
    const int g = T((lowerHeight - cbh - 3.0 * cbh) / 3);
    const int row1 = cbh - 3;
    const int row2 = row1 + g + cbh;
    const int row3 = row2 + g + cbh;
    const struct {
        const char *list;
        const char *label;
        int left;
        int width;
        int labelW;
        int top;
    } units[] = {
        {"CB_SZ", "L_unit1", leftCol, kLeft, leftLabelW, row1}, {"CB_FL", "L_unit2", rightCol, k, rightLabelW, row1},
        {"CB_FV", "L_unit3", leftCol, kLeft, leftLabelW, row2}, {"CB_LS", "L_unit4", rightCol, k, rightLabelW, row2},
        {"CB_TM", "L_unit6", leftCol, kLeft, leftLabelW, row3}, {"CB_PR", "L_unit5", rightCol, k, rightLabelW, row3},
    };
    for (const auto &u : units) {
        p[u.list] = {u.left, u.top, u.width, cbh};
        // Each label ends 2 pixels before its list, its bottom on the list's.
        p[u.label] = {u.left - 2 - u.labelW, u.top, u.labelW, cbh};
    }

    // Duct limits: eight rows of label, value box and trailing control.
    const int gd = T((upperHeight - h - 8.0 * h) * 0.125);
    const int boxW = col.boxW, boxLeft = col.boxLeft;
    const int btnLeft = boxLeft + boxW + 3;
    const int btnW = R - 3 - btnLeft;
    const int rowLabelW = boxLeft - 2 - 3;
    const int trailW = R - 3 - boxLeft - boxW;
    const struct {
        const char *label;
        const char *box;
        const char *trail;
    } rows[] = {
        {"L_pres", "E_pres", "Btn_Pres"},      {"L_temp", "E_temp", "Btn_Temp"},
        {"L_humi", "E_humi", "L_humi2"},       {"L_zlist", "ZLIST", nullptr},
        {"L_epu", "EPU", nullptr},             {"L_maxairve1", "DVV", "L_maxairve2"},
        {"L_maxloss1", "DPP", "L_maxloss2"},   {"L_aspect1", "MASP", "L_aspect2"},
    };
    int top = h - 6;
    for (const auto &r : rows) {
        p[r.label] = {3, top, rowLabelW, h};
        p[r.box] = {boxLeft, top, boxW, h};
        if (r.trail) {
            const std::string trail = r.trail;
            if (trail == "Btn_Pres" || trail == "Btn_Temp")
                p[trail] = {btnLeft, top, btnW, h};
            else
                p[trail] = {btnLeft, top, trailW, trail == "L_maxloss2" ? in.labelHeight : h};
        }
        top += gd + h;
    }
    const NameLists lists = NameListsFor(R, col.boxLeft, RU, need, cbh);
    p["ZLIST"] = {lists.zlistLeft, p["ZLIST"].top, lists.zlistRight - lists.zlistLeft, h};
    p["L_zlist"].width = lists.zlistLeft - 2 - 3;

    // Outlet limits: three rows, spaced as if there were eight.
    const int hh = bh;
    const int gh = T((upperHeight - hh - 8.0 * hh) * 0.125);
    const int oBoxW = col.oBoxW, oBoxLeft = col.oBoxLeft;
    const int oLabelW = oBoxLeft - 16;
    const int oTrailLeft = oBoxLeft + oBoxW + 3;
    const int r1 = bh, r2 = r1 + gh + hh, r3 = r2 + gh + hh;
    p["L_aper"] = {16, r1, oLabelW, hh};
    p["e_hkr"] = {oBoxLeft, r1, oBoxW, hh};
    p["L_surve1"] = {16, r2, oLabelW, hh};
    p["e_hdv"] = {oBoxLeft, r2, oBoxW, hh};
    p["L_surve2"] = {oTrailLeft, r2, oLabelW, hh};
    p["L_aspect3"] = {16, r3, oLabelW, hh};
    p["E_ASP"] = {oBoxLeft, r3, oBoxW, hh};
    p["L_aspect4"] = {oTrailLeft, r3, oLabelW, hh};

    // Interface group, its rows on the rows of the units group.
    const int lh = in.labelHeight;
    const int vtTop = T(row1 + 0.5 * (cbh - in.checkBoxHeight));
    const int lagW = T(0.3 * RU), lagLeft = RU - 2 - lagW;
    const int lanLeft = lagLeft - 2 - in.languageLabelWidth;
    // The check box may take the room up to the language's label.
    p["CB_VT"] = {11, vtTop, std::max(T(0.3 * RU), std::min(need.stayOnTop, lanLeft - 4 - 11)), in.checkBoxHeight};
    p["CB_LAG"] = {lagLeft, vtTop, lagW, bh};
    p["L_lan"] = {lanLeft, T(vtTop + 0.5 * (bh - lh)), in.languageLabelWidth, lh};
    // The theme's label ends 2 pixels before its list, as wide as the list
    // in the design, from the group's edge where the list reaches further.
    const int sknLeft = lists.sknLeft;
    const int theLeft = std::max(2, sknLeft - 2 - T(0.4 * RU));
    p["CB_SKN"] = {sknLeft, row2, lists.sknRight - sknLeft, cbh};
    p["L_the"] = {theLeft, T(row2 + 0.5 * (cbh - lh)), sknLeft - 2 - theLeft, lh};
    const int sizeW = 2 * cbh, sizeLeft = RU - 2 - sizeW;
    const int nameLeft = lists.nameLeft;
    p["CBFontsize"] = {sizeLeft, row3, sizeW, cbh};
    p["CBFontname"] = {nameLeft, row3, lists.nameRight - nameLeft, cbh};
    p["L_font1"] = {2, T(row3 + 0.5 * (cbh - lh)), nameLeft - 4, lh};

    // The row of six buttons along the bottom of the dialog, centred.
    // Where their captions are cut, the room along the bottom goes to those
    // that need it, each shown with as much as it can.
    Columns commands = col;
    if (!SharedCommandRow(dw, in.needs, commands) && dw != cw)
        CommandRow(dw, need, fit.arrangement, commands);
    const int y = bodyHeight;
    const int btnTop = T(y + 0.5 * (ch - y - bh));
    int left = commands.commandLeft;
    std::size_t i = 0;
    for (const char *name : {"BTN_StoF", "BTN_LfF", "Set_Save", "Set_Btn", "BtnCancel", "BtnHelp"}) {
        const int w = commands.command[i++];
        p[name] = {left, btnTop, w, bh};
        left += w + 2;
    }
    return out;
}

} // namespace venmora::dialogs
