#include "ui/layout.h"

#include <algorithm>

namespace venmora::ui::layout {

namespace {
int Trunc(double x) { return static_cast<int>(x); }
// Top that centres a control of height `h` on a box at `top` of height `boxH`.
int CentreOn(int top, int boxH, int h) { return Trunc(top + 0.5 * (boxH - h)); }
// A label that ends at x (right-justified against its box).
Rect EndingAt(int x, int top, int width, int height = 0) { return {x - width, top, width, height}; }
// Top of a label whose caption stands on the line of its box's value; the
// top `otherwise` where the baselines are not known.
int OnValueLine(int boxTop, int valueBaseline, int labelBaseline, int otherwise)
{
    return valueBaseline > 0 && labelBaseline > 0 ? boxTop + valueBaseline - labelBaseline : otherwise;
}
} // namespace

int SmallFontSize(int windowFontPt)
{
    int s = Trunc(0.8 * windowFontPt);
    return s <= 6 ? 7 : s;
}
int FlowBoxFontSize(int windowFontPt) { return windowFontPt + 2; }
int StyleListFontSize(int windowFontPt) { return windowFontPt + 1; }
int CandidateListFontSize(int windowFontPt) { return windowFontPt + 1; }

GlyphSize GlyphBitmapSize(int ppi)
{
    if (ppi < 1)
        return {};
    return {ppi / 3, ppi / 6};
}

int ListColumnWidth(int itemCount, int fourthItemWidth, int widestRowWidth)
{
    const int byFourth = itemCount < 4 ? 60 : std::max(30, fourthItemWidth) + 10;
    return std::max(byFourth, widestRowWidth);
}

int ListColumnCount(int clientWidth, int columnWidth)
{
    if (columnWidth <= 0 || clientWidth <= 0)
        return 0;
    return clientWidth / columnWidth;
}

bool SplitterAccepts(int newSize, int maxHeight) { return newSize <= maxHeight; }

int DropDownWidth(int widestItemWidth, int scrollBarWidth)
{
    return std::max(0, widestItemWidth) + 4 + scrollBarWidth;
}

HeaderLayout LayoutHeader(const HeaderInput &in)
{
    HeaderLayout out;
    const int h = in.comboHeight;
    out.settingsButton = {0, in.selectTop + in.selectHeight + 2, h, h};
    out.comboTop = out.settingsButton.top;
    out.comboLeft = out.settingsButton.left + out.settingsButton.width + 1;
    out.comboWidth = in.tabWidth - 5 - out.comboLeft;
    out.calcButton.width = h;
    out.calcButton.height = h;
    out.calcButton.left = out.comboLeft + out.comboWidth - h;
    out.accentTop = out.settingsButton.top + h + 4;
    out.flowBox.top = out.accentTop + 2;
    out.flowBox.height = in.flowBoxHeight;
    out.flowLabelTop = CentreOn(out.flowBox.top, in.flowBoxHeight, in.flowLabelHeight);
    out.flowBox.left = in.flowLabelLeft + in.flowLabelWidth + 2;
    out.flowBox.width = out.calcButton.left - 2 - out.flowBox.left;
    out.calcButton.top = CentreOn(out.flowBox.top, in.flowBoxHeight, h);
    out.panelHeight = out.flowBox.top + in.flowBoxHeight + 3;
    return out;
}

PropsLayout LayoutProps(const PropsInput &in)
{
    PropsLayout out;
    DuctProps &d = out.duct;
    OutletProps &o = out.outlet;
    const int r = in.radioHeight;
    const int sizeH = r + 2;
    const int button = Trunc(0.8 * sizeH);
    const int sizeW = Trunc(0.2 * in.panelClientWidth);

    // Rows, top to bottom. The labels of rows 2 to 5 stand on the line of
    // their values: a box is taller than its label and centres its text, so
    // a label at the box's top would read a few pixels above its value.
    const int row1 = r;
    const int sizeLabelTop = CentreOn(row1, sizeH, in.sizeLabelH);
    const int buttonTop = row1 + sizeH - button;
    const int row2 = row1 + sizeH + 2;
    const int row2Label = CentreOn(row2, r, in.aspectLabelH);
    const int row3 = row2 + r;
    const int row4 = row3 + r;
    const int row5 = row4 + r;
    const auto label = [&](int rowTop, int labelBaseline, int otherwise) {
        return OnValueLine(rowTop, in.valueBaseline, labelBaseline, otherwise);
    };
    // The limits stay those of the rows: a label stands at most a few
    // pixels lower, still inside its box's height.
    out.ductMaxHeight = row5 + in.eqVelLabelH + 6;
    out.outletMaxHeight = row4 + in.stdFlow2LabelH + 6;

    // Duct columns: labels end at x1 and x2, boxes start there.
    const int W = in.panelWidth;
    const int m = std::max({in.velLabelW, in.lossLabelW, in.eqDiamLabelW});
    const int x1 = Trunc(0.01 * W + in.aspectLabelW);
    const int x2 = Trunc(0.5 * W + m);
    const int leftBoxW = x2 - m - x1 - 2;
    const int rightBoxW = W - x2 - 2;

    d.sizeLabel = EndingAt(x1, sizeLabelTop, in.sizeLabelW, in.sizeLabelH);
    d.width = {d.sizeLabel.left + in.sizeLabelW + 2, row1, sizeW, sizeH};
    d.shapeButton = {d.width.left + sizeW + 2, buttonTop, button, button};
    d.height = {d.shapeButton.left + button + 2, row1, sizeW, sizeH};
    d.recalc = {d.height.left + sizeW + 2, row1, sizeH, sizeH};

    d.aspectLabel = EndingAt(x1, label(row2, in.aspectLabelB, row2Label), in.aspectLabelW, in.aspectLabelH);
    d.aspect = {x1, row2, leftBoxW, r};
    d.velLabel = EndingAt(x2, label(row2, in.velLabelB, row2Label), in.velLabelW);
    d.vel = {x2, row2, rightBoxW, r};
    d.dynLabel = EndingAt(x1, label(row3, in.dynLabelB, row3), in.dynLabelW);
    d.dyn = {x1, row3, leftBoxW, r};
    d.lossLabel = EndingAt(x2, label(row3, in.lossLabelB, row3), in.lossLabelW);
    d.loss = {x2, row3, rightBoxW, r};
    d.stdFlowLabel = EndingAt(x1, label(row4, in.stdFlowLabelB, row4), in.stdFlowLabelW);
    d.stdFlow = {x1, row4, leftBoxW, r};
    d.eqDiamLabel = EndingAt(x2, label(row4, in.eqDiamLabelB, row4), in.eqDiamLabelW);
    d.eqDiam = {x2, row4, rightBoxW, r};
    d.eqVelLabel = EndingAt(x2, label(row5, in.eqVelLabelB, row5), in.eqVelLabelW, in.eqVelLabelH);
    d.eqVel = {x2, row5, rightBoxW, r};

    // Outlet columns, from the duct panel's width as well.
    const int ox1 = Trunc(0.01 * W + in.stdFlow2LabelW);
    const int ox2 = Trunc(0.55 * W + in.needAreaLabelW);
    const int oLeftW = ox2 - ox1 - in.needAreaLabelW - 2;
    const int oRightW = W - ox2 - 2;

    o.sizeLabel = EndingAt(ox1, sizeLabelTop, in.sizeLabel2W);
    o.width = {o.sizeLabel.left + in.sizeLabel2W + 2, row1, sizeW, sizeH};
    o.shapeButton = {o.width.left + sizeW + 2, buttonTop, button, button};
    o.height = {o.shapeButton.left + button + 2, row1, sizeW, sizeH};
    o.recalc = {o.height.left + sizeW + 2, row1, sizeH, sizeH};

    o.freeLabel = EndingAt(ox1, label(row2, in.freeLabelB, row2Label), in.freeLabelW);
    o.free = {ox1, row2, oLeftW, r};
    o.needLabel = EndingAt(ox2, label(row2, in.needLabelB, row2Label), in.needAreaLabelW);
    o.need = {ox2, row2, oRightW, r};
    o.surfVelLabel = EndingAt(ox1, label(row3, in.surfVelLabelB, row3), in.surfVelLabelW);
    o.surfVel = {ox1, row3, oLeftW, r};
    o.effLabel = EndingAt(ox2, label(row3, in.effLabelB, row3), in.effAreaLabelW);
    o.eff = {ox2, row3, oRightW, r};
    o.stdFlowLabel = EndingAt(ox1, label(row4, in.stdFlow2LabelB, row4), in.stdFlow2LabelW, in.stdFlow2LabelH);
    o.stdFlow = {ox1, row4, oLeftW, r};
    return out;
}

int PropsPanelHeight(int panelHeight, int maxHeight, int listGroupHeight, bool keepListHeight)
{
    int h = panelHeight > maxHeight ? maxHeight : panelHeight;
    int list = listGroupHeight + (panelHeight - h);
    if (keepListHeight && list < 60)
        h = std::max(2, list + h - 60);
    return h;
}

} // namespace venmora::ui::layout
