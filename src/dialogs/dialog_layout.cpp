#include "dialogs/dialog_layout.h"

#include <initializer_list>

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

DialogLayout LayoutSettingsDialog(const DialogLayoutInput &in)
{
    DialogLayout out;
    auto S = [&](int n) { return ScaleDesign(n, in.ppi, in.fontSize); };
    auto &p = out.places;

    // Client area and the five groups.
    const int cw = S(621), ch = S(352);
    out.clientWidth = cw;
    out.clientHeight = ch;
    const int H = T(0.5 * (cw - 9));          // left column: style list and units
    const int R = cw - 2 - H;                 // right column: limits and interface
    const int upperHeight = S(216);           // the upper groups while the rows are placed
    const int lowerTop = upperHeight;
    const int lowerHeight = S(100);
    const int upperFinal = lowerTop - 4;      // the upper groups end 4 pixels above the lower
    p["StyleG"] = {0, 0, H, upperFinal};
    p["d_area"] = {H, 0, R, upperFinal};
    p["h_area"] = {H, 0, R, upperFinal};
    p["G_unit"] = {0, lowerTop, H, lowerHeight};
    p["GB_UI"] = {H, lowerTop, R, lowerHeight};

    // Style group: three buttons on top, the grid with UP and DN beside it.
    const int b = T((in.gridWidthBefore - 6) / 3.0);
    const int bh = S(23);                     // button height, also the buttons' top
    p["NewBTN"] = {3, bh, b, bh};
    p["RenameBTN"] = {3 + b + 3, bh, b, bh};
    p["DelBTN"] = {3 + b + 3 + b + 3, bh, b, bh};
    const int upW = T(1.5 * bh);
    const int upLeft = H - 3 - upW;
    const int gridTop = bh + bh + 6;
    const int gridW = H - 9 - upW;
    p["SGN"] = {4, gridTop, gridW, upperFinal - 3 - gridTop};
    p["btnUP"] = {upLeft, gridTop, upW, bh};
    p["btnDN"] = {upLeft, gridTop + bh + 3, upW, bh};
    out.gridRowHeight = bh;
    out.gridColumnWidth = gridW - 4;

    // Units group: two columns of three lists, labels right-justified
    // before them.
    const int cbh = in.comboHeight;
    const int k = T(0.25 * H - 3);
    const int leftCol = T(0.5 * H - k - 1);
    const int rightCol = H - 3 - k;
    const int leftLabelW = H - 2 - leftCol;
    const int rightLabelW = rightCol - 2 - leftCol - k;
    const int g = T((lowerHeight - cbh - 3.0 * cbh) / 3);
    const int row1 = cbh - 3;
    const int row2 = row1 + g + cbh;
    const int row3 = row2 + g + cbh;
    const struct {
        const char *list;
        const char *label;
        int left;
        int labelW;
        int top;
    } units[] = {
        {"CB_SZ", "L_unit1", leftCol, leftLabelW, row1},  {"CB_FL", "L_unit2", rightCol, rightLabelW, row1},
        {"CB_FV", "L_unit3", leftCol, leftLabelW, row2},  {"CB_LS", "L_unit4", rightCol, rightLabelW, row2},
        {"CB_TM", "L_unit6", leftCol, leftLabelW, row3},  {"CB_PR", "L_unit5", rightCol, rightLabelW, row3},
    };
    for (const auto &u : units) {
        p[u.list] = {u.left, u.top, k, cbh};
        // Each label ends 2 pixels before its list, its bottom on the list's.
        p[u.label] = {u.left - 2 - u.labelW, u.top, u.labelW, cbh};
    }

    // Duct limits: eight rows of label, value box and trailing control.
    const int h = S(23);
    const int gd = T((upperHeight - h - 8.0 * h) * 0.125);
    const int boxW = T(0.2 * R), boxLeft = T(0.5 * R);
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
    p["ZLIST"] = {boxLeft, p["ZLIST"].top, R - 2 - boxLeft, h};

    // Outlet limits: three rows, spaced as if there were eight.
    const int hh = bh;
    const int gh = T((upperHeight - hh - 8.0 * hh) * 0.125);
    const int oBoxW = T(0.2 * R), oBoxLeft = T(0.6 * R);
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
    p["CB_VT"] = {11, vtTop, T(0.3 * R), in.checkBoxHeight};
    const int lagW = T(0.3 * R), lagLeft = R - 2 - lagW;
    p["CB_LAG"] = {lagLeft, vtTop, lagW, bh};
    p["L_lan"] = {lagLeft - 2 - in.languageLabelWidth, T(vtTop + 0.5 * (bh - lh)), in.languageLabelWidth, lh};
    const int sknW = T(0.4 * R), sknLeft = R - 2 - sknW;
    p["CB_SKN"] = {sknLeft, row2, sknW, cbh};
    p["L_the"] = {sknLeft - 2 - sknW, T(row2 + 0.5 * (cbh - lh)), sknW, lh};
    const int sizeW = 2 * cbh, sizeLeft = R - 2 - sizeW;
    const int nameW = T(0.6 * R), nameLeft = sizeLeft - 2 - nameW;
    p["CBFontsize"] = {sizeLeft, row3, sizeW, cbh};
    p["CBFontname"] = {nameLeft, row3, nameW, cbh};
    p["L_font1"] = {2, T(row3 + 0.5 * (cbh - lh)), nameLeft - 4, lh};

    // The row of six buttons along the bottom, centred.
    const int y = lowerTop + lowerHeight;
    const int btnTop = T(y + 0.5 * (ch - y - bh));
    const int w6 = T(cw / 6.0 - 4);
    int left = T(0.5 * (cw - 6 * w6 - 10));
    for (const char *name : {"BTN_StoF", "BTN_LfF", "Set_Save", "Set_Btn", "BtnCancel", "BtnHelp"}) {
        p[name] = {left, btnTop, w6, bh};
        left += w6 + 2;
    }
    return out;
}

} // namespace venmora::dialogs
