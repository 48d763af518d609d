// The main window's layout arithmetic, free of widgets: the window pass
// measures the controls (heights and widths that follow their fonts), hands
// the numbers to these functions and applies what they return.
#pragma once

namespace venmora::ui::layout {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect &) const = default;
};

// Font of the two summary lines and the status-bar notice: 0.8 of the window
// font, cut to a whole number, at least 7.
int SmallFontSize(int windowFontPt);
int FlowBoxFontSize(int windowFontPt);      // bold
int StyleListFontSize(int windowFontPt);    // style combos
int CandidateListFontSize(int windowFontPt);

// Size of the two-cell button glyphs for a screen of `ppi` pixels per inch;
// {0, 0} when the density is unusable (the glyphs then keep their size).
struct GlyphSize {
    int width = 0, height = 0;
    bool operator==(const GlyphSize &) const = default;
};
GlyphSize GlyphBitmapSize(int ppi);

// Candidate lists flow in columns: 60 pixels while the list holds fewer than
// four rows, else the width of its fourth row (at least 30) plus 10; and
// never narrower than the widest row needs with its margins
// (`widestRowWidth`), since a candidate size shortened to "1000x2…" hides
// the answer the user came for.
int ListColumnWidth(int itemCount, int fourthItemWidth, int widestRowWidth = 0);
// 0 means an ordinary single-column list (narrower than one column).
int ListColumnCount(int clientWidth, int columnWidth);

// A splitter may give a properties panel at most its limit.
bool SplitterAccepts(int newSize, int maxHeight);

// Width of a style list's drop-down: widest name + 4 + scroll bar (4 +
// scroll bar for an empty list). Text widths are measured in the same
// device-independent pixels the list is sized in, so nothing is rescaled.
int DropDownWidth(int widestItemWidth, int scrollBarWidth);

// --- header rows (style line, style list, accent bar, flow row) -------------
struct HeaderInput {
    int selectTop = 1;            // summary line's place
    int selectHeight = 0;         // at the small font
    int comboHeight = 0;          // style list height before its font changes
    int tabWidth = 0;
    int flowLabelLeft = 7;
    int flowLabelWidth = 0;
    int flowLabelHeight = 0;
    int flowBoxHeight = 0;        // flow box at its bold font
};
struct HeaderLayout {
    Rect settingsButton;          // also the calculate button's size
    int comboLeft = 0, comboTop = 0, comboWidth = 0;
    int accentTop = 0;
    Rect flowBox;
    int flowLabelTop = 0;
    Rect calcButton;
    int panelHeight = 0;
};
HeaderLayout LayoutHeader(const HeaderInput &in);

// --- properties panels ------------------------------------------------------
struct PropsInput {
    int radioHeight = 0;          // height of the typed-size radio button
    int panelWidth = 0;           // d_pro.Width (both panels use it)
    int panelClientWidth = 0;     // d_pro.ClientWidth
    // Duct panel label sizes (width, height).
    int sizeLabelW = 0, sizeLabelH = 0;     // L_sz
    int aspectLabelW = 0, aspectLabelH = 0; // L_ap (also L_dy, L_sf width)
    int velLabelW = 0, lossLabelW = 0, eqDiamLabelW = 0, eqVelLabelW = 0;
    int dynLabelW = 0, stdFlowLabelW = 0;
    int eqVelLabelH = 0;                    // L_da
    // Outlet panel label sizes.
    int sizeLabel2W = 0;                    // L_sz2
    int freeLabelW = 0, surfVelLabelW = 0, stdFlow2LabelW = 0, stdFlow2LabelH = 0;
    int needAreaLabelW = 0, effAreaLabelW = 0;
    // Baselines, from each control's top, for rows 2 to 5: the value
    // boxes' text at their height, and each label's caption (its faces may
    // differ from its neighbours'). With the value baseline 0 the labels
    // are centred on row 2 and stand at their box's top below it.
    int valueBaseline = 0;
    int aspectLabelB = 0, velLabelB = 0, dynLabelB = 0, lossLabelB = 0;
    int stdFlowLabelB = 0, eqDiamLabelB = 0, eqVelLabelB = 0;
    int freeLabelB = 0, needLabelB = 0, surfVelLabelB = 0, effLabelB = 0, stdFlow2LabelB = 0;
};
struct DuctProps {
    Rect sizeLabel, width, shapeButton, height, recalc;   // row 1
    Rect aspectLabel, aspect, velLabel, vel;               // row 2
    Rect dynLabel, dyn, lossLabel, loss;                   // row 3
    Rect stdFlowLabel, stdFlow, eqDiamLabel, eqDiam;       // row 4
    Rect eqVelLabel, eqVel;                                // row 5
};
struct OutletProps {
    Rect sizeLabel, width, shapeButton, height, recalc;    // row 1
    Rect freeLabel, free, needLabel, need;                 // row 2
    Rect surfVelLabel, surfVel, effLabel, eff;             // row 3
    Rect stdFlowLabel, stdFlow;                            // row 4
};
struct PropsLayout {
    DuctProps duct;
    OutletProps outlet;
    int ductMaxHeight = 0;      // bottom of the last label row + 6
    int outletMaxHeight = 0;
};
PropsLayout LayoutProps(const PropsInput &in);

// Height of a properties panel after the pass: cut to its limit, and on the
// duct tab (when `keepListHeight`) lowered so the candidate group keeps at
// least 60 pixels. `listGroupHeight` is the candidate group's height beside a
// panel of `panelHeight`.
int PropsPanelHeight(int panelHeight, int maxHeight, int listGroupHeight, bool keepListHeight);

} // namespace venmora::ui::layout
