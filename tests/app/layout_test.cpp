#include "ui/layout.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace venmora::ui::layout;

TEST(Layout, FontSizesFollowTheWindowFont)
{
    const int window[] = {8, 9, 10, 12, 15};
    const int small[] = {7, 7, 8, 9, 12};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(SmallFontSize(window[i]), small[i]) << window[i];
    EXPECT_EQ(FlowBoxFontSize(9), 11);
    EXPECT_EQ(StyleListFontSize(9), 10);
    EXPECT_EQ(CandidateListFontSize(9), 10);
}

TEST(Layout, GlyphBitmapsScaleWithPixelDensity)
{
    EXPECT_EQ(GlyphBitmapSize(96), (GlyphSize{32, 16}));
    EXPECT_EQ(GlyphBitmapSize(120), (GlyphSize{40, 20}));
    EXPECT_EQ(GlyphBitmapSize(144), (GlyphSize{48, 24}));
    EXPECT_EQ(GlyphBitmapSize(0), (GlyphSize{0, 0}));
}

TEST(Layout, CandidateListColumns)
{
    EXPECT_EQ(ListColumnWidth(3, 200), 60);
    EXPECT_EQ(ListColumnCount(280, ListColumnWidth(3, 200)), 4);
    EXPECT_EQ(ListColumnWidth(4, 25), 40);
    EXPECT_EQ(ListColumnWidth(10, 45), 55);
    EXPECT_EQ(ListColumnCount(280, 55), 5);
    EXPECT_EQ(ListColumnCount(50, 60), 0);   // narrower than one column: a plain list
    EXPECT_EQ(ListColumnCount(0, 60), 0);
    // A row wider than the fourth one widens every column to it, margins
    // and all; a narrower one changes nothing.
    EXPECT_EQ(ListColumnWidth(10, 45, 71), 71);
    EXPECT_EQ(ListColumnWidth(10, 45, 40), 55);
    EXPECT_EQ(ListColumnWidth(3, 0, 75), 75);
    EXPECT_EQ(ListColumnCount(280, ListColumnWidth(10, 45, 71)), 3);
}

TEST(Layout, SplitterGuardAndPanelHeights)
{
    EXPECT_TRUE(SplitterAccepts(120, 120));
    EXPECT_FALSE(SplitterAccepts(121, 120));
    // Cut to the limit; a lower panel keeps its height.
    EXPECT_EQ(PropsPanelHeight(200, 150, 300, true), 150);
    EXPECT_EQ(PropsPanelHeight(100, 150, 300, true), 100);
    // The candidate group keeps 60 pixels where the panel can give them.
    EXPECT_EQ(PropsPanelHeight(100, 500, 50, true), 90);
    EXPECT_EQ(PropsPanelHeight(40, 500, 10, true), 2);
    EXPECT_EQ(PropsPanelHeight(40, 500, 10, false), 40);
    // The cut goes to the list group first.
    EXPECT_EQ(PropsPanelHeight(200, 150, 20, true), 150);
    EXPECT_EQ(PropsPanelHeight(200, 150, 5, true), 145);
}

TEST(Layout, DropDownWidthFitsTheWidestName)
{
    EXPECT_EQ(DropDownWidth(0, 17), 21);     // empty list: 4 + scroll bar
    EXPECT_EQ(DropDownWidth(100, 17), 121);
}

TEST(Layout, HeaderRowsStackUnderTheSummaryLine)
{
    HeaderInput in;
    in.selectTop = 1;
    in.selectHeight = 13;
    in.comboHeight = 21;
    in.tabWidth = 300;
    in.flowLabelLeft = 7;
    in.flowLabelWidth = 90;
    in.flowLabelHeight = 13;
    in.flowBoxHeight = 24;
    HeaderLayout h = LayoutHeader(in);
    EXPECT_EQ(h.settingsButton, (Rect{0, 16, 21, 21}));
    EXPECT_EQ(h.comboLeft, 22);
    EXPECT_EQ(h.comboTop, 16);
    EXPECT_EQ(h.comboWidth, 273);
    EXPECT_EQ(h.calcButton.left, 22 + 273 - 21);
    EXPECT_EQ(h.accentTop, 41);
    EXPECT_EQ(h.flowBox, (Rect{99, 43, 274 - 2 - 99, 24}));
    EXPECT_EQ(h.flowLabelTop, 48);            // trunc(43 + 5.5)
    EXPECT_EQ(h.calcButton.top, 44);          // trunc(43 + 1.5)
    EXPECT_EQ(h.panelHeight, 70);
}

namespace {
// Label and radio sizes as the window measures them at a font of F points on a
// screen of P pixels per inch: text height about 1.6 F P / 72 pixels.
PropsInput Measured(int ppi)
{
    const double k = ppi / 96.0;
    PropsInput in;
    in.radioHeight = static_cast<int>(17 * k);
    in.panelWidth = static_cast<int>(400 * k);
    in.panelClientWidth = in.panelWidth - 4;
    in.sizeLabelW = static_cast<int>(60 * k);
    in.sizeLabelH = in.aspectLabelH = in.eqVelLabelH = in.stdFlow2LabelH = static_cast<int>(13 * k);
    in.aspectLabelW = in.dynLabelW = in.stdFlowLabelW = static_cast<int>(90 * k);
    in.velLabelW = static_cast<int>(80 * k);
    in.lossLabelW = static_cast<int>(95 * k);
    in.eqDiamLabelW = static_cast<int>(70 * k);
    in.eqVelLabelW = static_cast<int>(85 * k);
    in.sizeLabel2W = static_cast<int>(55 * k);
    in.freeLabelW = in.surfVelLabelW = in.stdFlow2LabelW = static_cast<int>(100 * k);
    in.needAreaLabelW = in.effAreaLabelW = static_cast<int>(75 * k);
    return in;
}
} // namespace

// The panel at 96 and 144 pixels per inch: rows stack on the radio button's
// height, labels end where their boxes begin, both panels share the width.
TEST(Layout, PropertiesPanelAt96And144Dpi)
{
    struct Expect {
        int ppi;
        Rect sizeLabel, width, shape, height, recalc, aspect, vel, eqVel;
        int aspectLabelTop, ductMax, outletMax;
        Rect outletFree, outletNeed, outletWidth;
    };
    const Expect cases[] = {
        {96, {34, 20, 60, 13}, {96, 17, 79, 19}, {177, 21, 15, 15}, {194, 17, 79, 19},
         {275, 17, 19, 19}, {94, 38, 104, 17}, {295, 38, 103, 17}, {295, 89, 103, 17},
         40, 108, 91, {104, 38, 114, 17}, {295, 38, 103, 17}, {106, 17, 79, 19}},
        {144, {51, 29, 90, 19}, {143, 25, 119, 27}, {264, 31, 21, 21}, {287, 25, 119, 27},
         {408, 25, 27, 27}, {141, 54, 157, 25}, {442, 54, 156, 25}, {442, 129, 156, 25},
         57, 154, 129, {156, 54, 172, 25}, {442, 54, 156, 25}, {158, 25, 119, 27}},
    };
    for (const Expect &e : cases) {
        SCOPED_TRACE(e.ppi);
        PropsLayout p = LayoutProps(Measured(e.ppi));
        const DuctProps &d = p.duct;
        EXPECT_EQ(d.sizeLabel, e.sizeLabel);
        EXPECT_EQ(d.width, e.width);
        EXPECT_EQ(d.shapeButton, e.shape);
        EXPECT_EQ(d.height, e.height);
        EXPECT_EQ(d.recalc, e.recalc);
        EXPECT_EQ(d.aspect, e.aspect);
        EXPECT_EQ(d.vel, e.vel);
        EXPECT_EQ(d.eqVel, e.eqVel);
        EXPECT_EQ(d.aspectLabel.top, e.aspectLabelTop);
        EXPECT_EQ(d.aspectLabel.left + d.aspectLabel.width, d.aspect.left);
        EXPECT_EQ(d.lossLabel.left + d.lossLabel.width, d.loss.left);
        // From row 3 on a label's top is its box's top.
        EXPECT_EQ(d.dynLabel.top, d.dyn.top);
        EXPECT_EQ(d.eqVelLabel.top, d.eqVel.top);
        EXPECT_EQ(p.ductMaxHeight, e.ductMax);
        EXPECT_EQ(p.outletMaxHeight, e.outletMax);
        EXPECT_EQ(p.outlet.free, e.outletFree);
        EXPECT_EQ(p.outlet.need, e.outletNeed);
        EXPECT_EQ(p.outlet.width, e.outletWidth);
        EXPECT_EQ(p.outlet.shapeButton.top, d.shapeButton.top);
        EXPECT_EQ(p.outlet.stdFlow.top, d.stdFlow.top);
    }
}

// With the baselines known, the labels of rows 2 to 5 stand on the line of
// their values, each by its own caption's baseline; the boxes, the first
// row and the panels' limits stay where the rows put them.
TEST(Layout, LabelsStandOnTheLineOfTheirValues)
{
    PropsInput in = Measured(96);
    const PropsLayout centred = LayoutProps(in);
    in.valueBaseline = 14;
    in.aspectLabelB = in.velLabelB = in.dynLabelB = in.lossLabelB = in.stdFlowLabelB = in.eqDiamLabelB = 11;
    in.eqVelLabelB = 12;
    in.freeLabelB = in.needLabelB = in.surfVelLabelB = in.effLabelB = in.stdFlow2LabelB = 10;
    const PropsLayout p = LayoutProps(in);
    const DuctProps &d = p.duct;
    const OutletProps &o = p.outlet;
    for (const auto &[label, box, base] :
         {std::tuple{d.aspectLabel, d.aspect, 11}, {d.velLabel, d.vel, 11}, {d.dynLabel, d.dyn, 11},
          {d.lossLabel, d.loss, 11}, {d.stdFlowLabel, d.stdFlow, 11}, {d.eqDiamLabel, d.eqDiam, 11},
          {d.eqVelLabel, d.eqVel, 12}, {o.freeLabel, o.free, 10}, {o.needLabel, o.need, 10},
          {o.surfVelLabel, o.surfVel, 10}, {o.effLabel, o.eff, 10}, {o.stdFlowLabel, o.stdFlow, 10}})
        EXPECT_EQ(label.top + base, box.top + 14);
    EXPECT_EQ(d.eqVel, centred.duct.eqVel);
    EXPECT_EQ(d.sizeLabel, centred.duct.sizeLabel);
    EXPECT_EQ(p.ductMaxHeight, centred.ductMaxHeight);
    EXPECT_EQ(p.outletMaxHeight, centred.outletMaxHeight);
}
