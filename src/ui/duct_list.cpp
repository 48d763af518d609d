// Duct tab: picking a candidate, the size label, the value labels and result
// boxes that copy to the clipboard (shared with the outlet tab's), and the
// entry of the tab; the hue of the tab shown.
#include "app/Main.h"

#include "calc/candidate_size.h"
#include "ui/tab_support.h"

using venmora::ui::CopyToClipboard;
using venmora::ui::Shown;
using venmora::widgets::Edit;

void TForm1::whlClick(QObject *)
{
    // One guarded block: whatever fails ends the pick quietly, keeping what
    // was done so far.
    try {
        if (RBT2->Checked()) {
            RBT1Click(RBT1);
            RBT1->SetChecked(true);
            return;
        }
        const int k = whl->ItemIndex();
        if (whl->Count() == 0 || k < 0 || k >= whl->Count())
            return;
        const venmora::CandidateSize c = venmora::SplitCandidateSize(whl->ItemText(k), RoundMark);
        if (c.rectangular) {
            E_h->show();
            Bn_x->SetCaption("x");
            E_w->SetText(LocalizeDecimal(c.width));
            E_h->SetText(LocalizeDecimal(c.height));
            DuctSizeText = c.width + "x" + c.height;
        } else {
            E_h->hide();
            Bn_x->SetCaption(RoundMark);
            E_w->SetText(LocalizeDecimal(c.width));
            DuctSizeText = NormalizeDecimal(E_w->Text()) + RoundMark;
        }
        CopyToClipboard(DuctSizeText);
        E_as->SetText(LocalizeDecimal(aslst->ItemText(k)));
        E_wv->SetText(LocalizeDecimal(dvlst->ItemText(k)));
        E_dp->SetText(LocalizeDecimal(dplst->ItemText(k)));
        E_ap->SetText(LocalizeDecimal(aplst->ItemText(k)));
        CalcDuctStdFlow();
    } catch (...) {
    }
}

void TForm1::whlMouseMove(QObject *Sender, ShiftState Shift, int, int)
{
    if (Shift.HasLeft())
        whlClick(Sender);
}

void TForm1::whlMouseDown(QObject *, Qt::MouseButton, ShiftState, int, int)
{
    if (RBT2->Checked())
        RBT1Click(RBT1);
}

void TForm1::L_szClick(QObject *)
{
    CopyToClipboard(DuctSizeText);
    whl->setFocus();
}

void TForm1::L_szDblClick(QObject *)
{
    if (Shown(E_h)) {
        const std::string a = E_w->Text(), b = E_h->Text();
        DuctSizeText = b + "x" + a;
        E_w->SetText(b);
        E_h->SetText(a);
    }
    CopyToClipboard(DuctSizeText);
}

namespace {
// A value label: focus its box, select the value and copy it (also when empty).
void CopyValue(Edit *box)
{
    box->setFocus();
    box->SelectAll();
    CopyToClipboard(box->Text());
}
} // namespace

void TForm1::L_apClick(QObject *) { CopyValue(E_as); }
void TForm1::L_veClick(QObject *) { CopyValue(E_wv); }
void TForm1::L_dyClick(QObject *) { CopyValue(E_ap); }
void TForm1::L_dpClick(QObject *) { CopyValue(E_dp); }
void TForm1::L_sfClick(QObject *) { CopyValue(E_aq); }
void TForm1::L_edClick(QObject *) { CopyValue(E_fai); }
void TForm1::L_daClick(QObject *) { CopyValue(M_wv); }
void TForm1::L_faClick(QObject *) { CopyValue(hsk); }
void TForm1::L_sv2Click(QObject *) { CopyValue(hsv); }
void TForm1::l_hmClick(QObject *) { CopyValue(hsj); }
void TForm1::l_ymClick(QObject *) { CopyValue(hsy); }
void TForm1::L_sf2Click(QObject *) { CopyValue(haq); }

void TForm1::E_dpClick(QObject *Sender)
{
    auto *box = dynamic_cast<Edit *>(Sender);
    if (!box || box->Text().empty())
        return;
    box->SelectAll();
    CopyToClipboard(box->Text());
}

void TForm1::E_dpEnter(QObject *Sender)
{
    auto *box = dynamic_cast<Edit *>(Sender);
    if (box && whl->Count() >= 1)
        box->SelectAll();
}

namespace {
// The next (or previous) control in tab order that takes the focus by Tab.
QWidget *TabNeighbour(QWidget *from, bool forward)
{
    QWidget *w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window()) &&
            w->window() == from->window())
            return w;
    }
}
} // namespace

void TForm1::E_dpKeyDown(QObject *Sender, int &Key, ShiftState)
{
    auto *box = dynamic_cast<QWidget *>(Sender);
    if (!box || (Key != Qt::Key_Down && Key != Qt::Key_Up))
        return;
    if (QWidget *next = TabNeighbour(box, Key == Qt::Key_Down))
        next->setFocus(Key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TForm1::PC_1Change(QObject *)
{
    // Each tab draws the theme at its own hue. Entering a tab sets it, but
    // the focus need not enter the page shown (a click on a tab can be the
    // one that brings the window back from another): the hue follows the
    // page shown.
    SKM->SetHueOffset(PC_1->ActivePage() == TS_2 ? venmora::ui::kOutletHueOffset : venmora::ui::kDuctHueOffset);
}

void TForm1::TS_1Enter(QObject *)
{
    ActiveTab = 0;
    Q1->setFocus();
    SKM->SetHueOffset(venmora::ui::kDuctHueOffset);
    if (!DuctTabColoured && SKM->Active) {
        DuctTabColoured = true;
        for (Edit *e : {E_as, E_ap, E_aq, E_wv, E_dp, E_fai, M_wv})
            e->SetColor(SKM->GetGlobalColor());
    }
}
