// The main window's layout pass and its companions: splitter guards,
// drop-down widths. The arithmetic is in ui/layout.*; this file measures the
// controls, hands the numbers over and applies the result.
#include "app/Main.h"

#include "platform/widgets/align.h"
#include "platform/widgets/value_box.h"
#include "ui/layout.h"
#include "ui/panel_layout.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

using namespace venmora::ui::layout;
using venmora::widgets::SetBounds;
using venmora::widgets::SetHeight;

namespace {

void Place(QWidget *w, const Rect &r) { SetBounds(w, r.left, r.top, r.width, r.height); }
void Move(QWidget *w, const Rect &r) { w->move(r.left, r.top); }

// The design glyph of a button, kept so that every size is drawn from it
// rather than from an earlier stretched copy.
QImage DesignGlyph(venmora::widgets::SpeedButton *b)
{
    const QVariant kept = b->property("venmoraDesignGlyph");
    if (kept.isValid())
        return kept.value<QImage>();
    b->setProperty("venmoraDesignGlyph", b->Glyph());
    return b->Glyph();
}

void ScaleGlyph(venmora::widgets::SpeedButton *b, const GlyphSize &size)
{
    const QImage design = DesignGlyph(b);
    if (design.isNull() || b->Glyph().size() == QSize(size.width, size.height))
        return;
    QImage img(size.width, size.height, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(0, 0, size.width, size.height), design);
    p.end();
    b->SetGlyph(img);
}

void CopyGlyph(venmora::widgets::SpeedButton *to, const venmora::widgets::SpeedButton *from)
{
    if (to->Glyph().cacheKey() != from->Glyph().cacheKey())
        to->SetGlyph(from->Glyph(), from->GlyphCells());
}

// Only the size: the face and the style stay what the control had (the
// candidate lists are bold by design, the style lists follow the window).
void SetFontSize(QWidget *w, int points)
{
    QFont f = w->font();
    if (f.pointSize() == points)
        return;
    f.setPointSize(points);
    w->setFont(f);
}

// The flow boxes: their size, in bold.
void SetFlowBoxFont(QWidget *w, int points)
{
    QFont f = w->font();
    if (f.pointSize() == points && f.bold())
        return;
    f.setPointSize(points);
    f.setBold(true);
    w->setFont(f);
}

void SetColumns(TForm1 &f, venmora::widgets::ListBox *list)
{
    const int n = list->Count();
    const int fourth = n >= 4 ? f.TextWidthInListFont(list->ItemText(3)) : 0;
    const int columns =
        ListColumnCount(list->viewport()->width(), ListColumnWidth(n, fourth, list->WidestRowWidth()));
    if (columns != list->Columns())
        list->SetColumns(columns);
}

long g_layoutPasses = 0;

} // namespace

namespace venmora::ui {

layout::HeaderInput HeaderLayoutInput(const TForm1 &f)
{
    HeaderInput hin;
    hin.selectTop = f.Select->y();
    hin.selectHeight = f.Select->height();
    hin.comboHeight = f.DuctStyleCB->height();   // before the pass changes its font
    hin.tabWidth = f.TS_1->width();
    hin.flowLabelLeft = f.L_fl->x();
    // The flow boxes of both tabs share their place: right of the wider of
    // the two flow captions, which the two styles' units may make differ.
    hin.flowLabelWidth = std::max(f.L_fl->x() + f.L_fl->width(), f.L_fl2->x() + f.L_fl2->width()) - f.L_fl->x();
    hin.flowLabelHeight = f.L_fl->height();
    hin.flowBoxHeight = f.Q1->sizeHint().height();
    return hin;
}

layout::PropsInput PanelLayoutInput(const TForm1 &f)
{
    PropsInput pin;
    pin.radioHeight = f.RBT2->height();
    pin.panelWidth = f.d_pro->width();
    pin.panelClientWidth = f.d_pro->contentsRect().width();
    pin.sizeLabelW = f.L_sz->width();
    pin.sizeLabelH = f.L_sz->height();
    pin.aspectLabelW = f.L_ap->width();
    pin.aspectLabelH = f.L_ap->height();
    pin.velLabelW = f.L_ve->width();
    pin.lossLabelW = f.L_dp->width();
    pin.eqDiamLabelW = f.L_ed->width();
    pin.eqVelLabelW = f.L_da->width();
    pin.eqVelLabelH = f.L_da->height();
    pin.dynLabelW = f.L_dy->width();
    pin.stdFlowLabelW = f.L_sf->width();
    pin.sizeLabel2W = f.L_sz2->width();
    pin.freeLabelW = f.L_fa->width();
    pin.surfVelLabelW = f.L_sv2->width();
    pin.stdFlow2LabelW = f.L_sf2->width();
    pin.stdFlow2LabelH = f.L_sf2->height();
    pin.needAreaLabelW = f.l_hm->width();
    pin.effAreaLabelW = f.l_ym->width();
    // The value boxes share their font and height, so one baseline.
    if (const auto *box = dynamic_cast<const venmora::widgets::ValueBox *>(f.E_as))
        pin.valueBaseline = box->TextBaseline(pin.radioHeight);
    pin.aspectLabelB = f.L_ap->TextBaseline();
    pin.velLabelB = f.L_ve->TextBaseline();
    pin.dynLabelB = f.L_dy->TextBaseline();
    pin.lossLabelB = f.L_dp->TextBaseline();
    pin.stdFlowLabelB = f.L_sf->TextBaseline();
    pin.eqDiamLabelB = f.L_ed->TextBaseline();
    pin.eqVelLabelB = f.L_da->TextBaseline();
    pin.freeLabelB = f.L_fa->TextBaseline();
    pin.needLabelB = f.l_hm->TextBaseline();
    pin.surfVelLabelB = f.L_sv2->TextBaseline();
    pin.effLabelB = f.l_ym->TextBaseline();
    pin.stdFlow2LabelB = f.L_sf2->TextBaseline();
    return pin;
}

ValueBoxPlaces ValueBoxesIn(const TForm1 &f, const layout::PropsLayout &pl)
{
    const DuctProps &d = pl.duct;
    const OutletProps &o = pl.outlet;
    return {{{f.E_as, d.aspect}, {f.E_wv, d.vel}, {f.E_ap, d.dyn}, {f.E_dp, d.loss}, {f.E_aq, d.stdFlow},
             {f.E_fai, d.eqDiam}, {f.M_wv, d.eqVel}, {f.hsk, o.free}, {f.hsj, o.need}, {f.hsv, o.surfVel},
             {f.hsy, o.eff}, {f.haq, o.stdFlow}}};
}

long LayoutPasses() { return g_layoutPasses; }

} // namespace venmora::ui

void TForm1::FormResize(QObject *)
{
    ++g_layoutPasses;
    // No painting lock: Qt paints only when the event loop runs again, so
    // every bounds change of the pass reaches the screen in one paint.
    const int P = PixelsPerInch();
    const int F = font().pointSize() > 0 ? font().pointSize() : 9;

    // Glyphs follow the screen's density.
    if (const GlyphSize g = GlyphBitmapSize(P); g.width > 0) {
        ScaleGlyph(Set_Button1, g);
        ScaleGlyph(SP1, g);
    }
    CopyGlyph(Set_Button2, Set_Button1);
    for (venmora::widgets::SpeedButton *b : {SP2, HSCal, BP2})
        CopyGlyph(b, SP1);

    // Small texts and the status bar.
    const int small = SmallFontSize(F);
    for (venmora::widgets::Label *l : {Select, Select2, bri_b, bri_f})
        l->SetFontSize(small);
    SetHeight(BottomPanel, bri_b->height() + 5);

    // Header rows; the outlet tab copies the duct tab's places.
    SetFlowBoxFont(Q1, FlowBoxFontSize(F));
    SetFlowBoxFont(Q3, FlowBoxFontSize(F));
    const HeaderLayout h = LayoutHeader(venmora::ui::HeaderLayoutInput(*this));
    for (venmora::widgets::ComboBox *cb : {DuctStyleCB, KiguStyleCB}) {
        SetFontSize(cb, StyleListFontSize(F));
        SetBounds(cb, h.comboLeft, h.comboTop, h.comboWidth, cb->sizeHint().height());
    }
    Place(Set_Button1, h.settingsButton);
    Place(Set_Button2, h.settingsButton);
    Place(SP1, h.calcButton);
    Place(HSCal, h.calcButton);
    venmora::widgets::SetTop(Sh_1, h.accentTop);
    venmora::widgets::SetTop(Sh_2, h.accentTop);
    Place(Q1, h.flowBox);
    Place(Q3, h.flowBox);
    L_fl->move(L_fl->x(), h.flowLabelTop);
    L_fl2->move(L_fl2->x(), h.flowLabelTop);
    SetHeight(Panel1, h.panelHeight);
    SetHeight(Panel5, h.panelHeight);
    SetFontSize(whl, CandidateListFontSize(F));
    SetFontSize(hsbox, CandidateListFontSize(F));

    // Properties panels.
    const PropsLayout pl = LayoutProps(venmora::ui::PanelLayoutInput(*this));
    const DuctProps &d = pl.duct;
    Move(L_sz, d.sizeLabel);
    Place(E_w, d.width);
    Place(Bn_x, d.shapeButton);
    Place(E_h, d.height);
    Place(SP2, d.recalc);
    Move(L_ap, d.aspectLabel);
    Place(E_as, d.aspect);
    Move(L_ve, d.velLabel);
    Place(E_wv, d.vel);
    Move(L_dy, d.dynLabel);
    Place(E_ap, d.dyn);
    Move(L_dp, d.lossLabel);
    Place(E_dp, d.loss);
    Move(L_sf, d.stdFlowLabel);
    Place(E_aq, d.stdFlow);
    Move(L_ed, d.eqDiamLabel);
    Place(E_fai, d.eqDiam);
    Move(L_da, d.eqVelLabel);
    Place(M_wv, d.eqVel);
    const OutletProps &o = pl.outlet;
    Move(L_sz2, o.sizeLabel);
    Place(bE_w, o.width);
    Place(Bn_x2, o.shapeButton);
    Place(bE_h, o.height);
    Place(BP2, o.recalc);
    Move(L_fa, o.freeLabel);
    Place(hsk, o.free);
    Move(l_hm, o.needLabel);
    Place(hsj, o.need);
    Move(L_sv2, o.surfVelLabel);
    Place(hsv, o.surfVel);
    Move(l_ym, o.effLabel);
    Place(hsy, o.eff);
    Move(L_sf2, o.stdFlowLabel);
    Place(haq, o.stdFlow);

    // Height limits of the panels; the candidate groups keep some room.
    DuctPropsMaxHeight = pl.ductMaxHeight;
    DiffuserPropsMaxHeight = pl.outletMaxHeight;
    if (const int hd = PropsPanelHeight(d_pro->height(), DuctPropsMaxHeight, d_hyo->height(), true);
        hd != d_pro->height())
        SetHeight(d_pro, hd);
    if (const int ho = PropsPanelHeight(h_pro->height(), DiffuserPropsMaxHeight, h_hyo->height(), true);
        ho != h_pro->height())
        SetHeight(h_pro, ho);

    // Candidate lists flow in columns that fit their size texts.
    SetColumns(*this, whl);
    SetColumns(*this, hsbox);
}

void TForm1::FormAfterMonitorDpiChanged(QObject *Sender, int, int) { FormResize(Sender); }

void TForm1::d_spliCanResize(QObject *, int &NewSize, bool &Accept)
{
    if (!SplitterAccepts(NewSize, DuctPropsMaxHeight))
        Accept = false;
}

void TForm1::h_spliCanResize(QObject *, int &NewSize, bool &Accept)
{
    if (!SplitterAccepts(NewSize, DiffuserPropsMaxHeight))
        Accept = false;
}

void TForm1::DuctStyleCBDropDown(QObject *Sender)
{
    auto *cb = dynamic_cast<venmora::widgets::ComboBox *>(Sender);
    if (!cb)
        return;
    const QFontMetrics fm(cb->font());
    int widest = 0;
    for (int i = 0; i < cb->Count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(cb->itemText(i)));
    cb->SetDroppedWidth(DropDownWidth(widest, cb->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cb)));
}
