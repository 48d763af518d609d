// Outlet tab (diffusers and air grilles): flow box, list and typed-size
// calculations, the two modes, the candidate pick, the typed size with its
// shape toggle, the size label and the entry of the tab.
#include "app/Main.h"

#include "calc/candidate_size.h"
#include "ui/flow_history.h"
#include "ui/tab_support.h"

using venmora::ui::CopyToClipboard;
using venmora::ui::HasOutletStyle;
using venmora::ui::Shown;
using venmora::ui::TrimBlanks;
using venmora::widgets::Edit;

namespace {

bool Passes(const TForm1 &f, const Edit *e) { return f.IsPositiveNumberText(e->Text()); }

// Switching off works without a style; switching on needs one.
void SetBP2(TForm1 &f, bool on) { f.BP2->setEnabled(on && HasOutletStyle(f)); }

void Record(TForm1 &f, const std::string &text)
{
    if (DiffuserFlowHistory)
        venmora::ui::PushFlowHistory(*DiffuserFlowHistory, text, f.HistoryMax);
}

// Readies the flow for both outlet calculations: the text is evaluated, the box shows the result,
// and the history receives the typed text and then the result. If "100+50" evaluates to "150", the
// box ends at 150 and both texts are recorded. False means an empty box or a text with no value,
// and the callers then calculate nothing.
bool OutletPrologue(TForm1 &f)
{
    if (f.Q3->Text().empty())
        return false;
    f.DiffuserFlowText = f.NormalizeDecimal(f.Q3->Text());
    const std::string v = f.EvaluateFlowText(f.DiffuserFlowText);
    if (v.empty())
        return false;
    // Compared in the local decimal form, the form the box shows, so a plain number already
    // written that way is not set again or recorded twice here.
    if (f.Q3->Text() != f.LocalizeDecimal(v)) {
        f.Q3->SetText(f.LocalizeDecimal(v));
        Record(f, f.DiffuserFlowText);
    }
    if (!TrimBlanks(f.Q3->Text()).empty())
        Record(f, f.NormalizeDecimal(f.Q3->Text()));
    // Each accepted flow puts the history cursor back to 0, so browsing does not go on from an
    // older entry.
    f.DiffuserHistoryPos = 0;
    return true;
}

void SetAreaBoxesShown(TForm1 &f, bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{f.l_hm, f.l_ym, f.hsj, f.hsy})
        w->setVisible(shown);
}

void SetSizeBoxesEditable(TForm1 &f, bool editable)
{
    for (Edit *e : {f.bE_w, f.bE_h})
        venmora::ui::SetSizeBoxEditable(e, editable);
}

} // namespace

// Works out the candidate list for the flow. The prologue comes first because rewriting Q3 can run
// Q3Change, which would empty a list that had just been filled.
void TForm1::HSCalClick(QObject *)
{
    if (!HasOutletStyle(*this))
        return;
    if (!OutletPrologue(*this))
        return;
    CalcDiffuserSizes();
    // These boxes describe one picked size, and a new list has no pick yet. They are also cleared
    // when CalcDiffuserSizes returns without rows, but not when it throws.
    for (Edit *e : {hsv, haq, bE_w, bE_h})
        e->Clear();
}

void TForm1::BP2Click(QObject *)
{
    if (!HasOutletStyle(*this))
        return;
    if (OutletPrologue(*this))
        CalcDiffuserProperties();
}

void TForm1::Q3KeyPress(QObject *, char16_t &Key)
{
    if (Key != venmora::widgets::KeyEnter)
        return;
    // EnableOutletCalculations ties BP2 to typed-size mode and HSCal to list mode, so the enabled
    // buttons decide which calculation Enter runs.
    if (BP2->isEnabled())
        BP2Click(BP2);
    if (HSCal->isEnabled())
        HSCalClick(HSCal);
    Key = 0;
    // CalcDiffuserProperties moves the focus to the width box; this brings it back to the flow.
    Q3->setFocus();
}

void venmora::ui::EnableOutletCalculations(TForm1 &f)
{
    f.HSCal->setEnabled(!f.Q3->Text().empty() && f.bRB1->Checked() && HasOutletStyle(f));
    // A hidden height box means a round size, for which a positive width and flow are enough; a
    // visible one must hold a positive number too.
    SetBP2(f, Passes(f, f.Q3) && f.bRB2->Checked() && Passes(f, f.bE_w) && (!Shown(f.bE_h) || Passes(f, f.bE_h)));
}

// All results that depend on the flow go at once, so none stands beside a flow it was not worked
// from. The typed size and the free ratio in hsk stay.
void TForm1::Q3Change(QObject *)
{
    venmora::ui::EnableOutletCalculations(*this);
    hsbox->Clear();
    HSVV->Clear();
    for (Edit *e : {hsv, hsj, hsy, haq})
        e->Clear();
}

void TForm1::bRB1Click(QObject *)
{
    if (!bRB2->Checked())
        return;
    bRB1->SetChecked(true);
    // Must be false before HSCalClick empties the size boxes: bE_wChange then returns at once
    // instead of calculating on half-cleared input.
    DiffuserSizeMode = false;
    bRB2->SetChecked(false);
    SetAreaBoxesShown(*this, true);
    venmora::ui::ShowHint(Bn_x2, false);
    SetSizeBoxesEditable(*this, false);
    BP2->setEnabled(false);
    if (Passes(*this, Q3)) {
        HSCal->setEnabled(HasOutletStyle(*this));
        HSCalClick(HSCal);
    }
}

// Does not check bRB2 itself; SizeBoxClick does that after the call.
void TForm1::bRB2Click(QObject *)
{
    DiffuserSizeMode = true;
    bRB1->SetChecked(false);
    SetAreaBoxesShown(*this, false);
    venmora::ui::ShowHint(Bn_x2, true);
    HSCal->setEnabled(false);
    hsbox->Clear();
    SetSizeBoxesEditable(*this, true);
    Q3->setFocus();
    SetBP2(*this, Passes(*this, bE_w) && Passes(*this, Q3));
}

void TForm1::hsboxClick(QObject *)
{
    if (bRB2->Checked()) {
        bRB1Click(bRB1);
        bRB1->SetChecked(true);
    }
    // Read only after the switch to list mode, since bRB1Click may have filled the list again and
    // changed the selection.
    const int i = hsbox->ItemIndex();
    if (i < 0 || i >= hsbox->Count())
        return;
    const venmora::CandidateSize c = venmora::SplitCandidateSize(hsbox->ItemText(i), RoundMark);
    if (c.rectangular) {
        bE_h->show();
        Bn_x2->SetCaption("x");
        bE_w->SetText(c.width);
        bE_h->SetText(c.height);
    } else {
        bE_h->hide();
        Bn_x2->SetCaption(RoundMark);
        bE_w->SetText(c.width);
    }
    CopyToClipboard(HSVV->ItemText(i));
    // HSVV holds the surface velocity of the same row: CalcDiffuserSizes fills both lists in step,
    // so one index serves both.
    hsv->SetText(HSVV->ItemText(i));
    // Called here because in list mode bE_wChange ignores the texts just set; by now width, height
    // and shape all belong to the picked row.
    CalcDiffuserStdFlow();
}

void TForm1::hsboxMouseDown(QObject *, Qt::MouseButton, ShiftState, int, int)
{
    if (bRB2->Checked())
        bRB1Click(bRB1);
}

void TForm1::hsboxMouseMove(QObject *Sender, ShiftState Shift, int, int)
{
    // Dragging with the left button held picks again on each move, so boxes and clipboard follow
    // the selection.
    if (Shift.HasLeft())
        hsboxClick(Sender);
}

void TForm1::bE_wChange(QObject *)
{
    // In list mode the size boxes are written by the program, and those changes must not start a
    // calculation.
    if (!DiffuserSizeMode)
        return;
    // Cleared first because WriteOutletStdFlow writes nothing when the result is not Ok, and the
    // old size's values would otherwise remain.
    hsv->Clear();
    haq->Clear();
    CalcDiffuserStdFlow();
    // Only ever enables: a size change never disables ReCalc.
    const bool ok = Shown(bE_h) ? Passes(*this, bE_w) && Passes(*this, bE_h) && Passes(*this, Q3)
                                : Passes(*this, bE_w) && Passes(*this, Q3);
    if (ok && HasOutletStyle(*this))
        BP2->setEnabled(true);
}

namespace {
void SizeBoxClick(TForm1 &f, Edit *box)
{
    if (f.bRB1->Checked()) {
        f.bRB2Click(f.bRB2);
        f.bRB2->SetChecked(true);
    }
    box->SelectAll();
}
} // namespace

void TForm1::bE_wClick(QObject *) { SizeBoxClick(*this, bE_w); }
void TForm1::bE_hClick(QObject *) { SizeBoxClick(*this, bE_h); }

void TForm1::bE_wKeyPress(QObject *, char16_t &Key)
{
    if (Key != venmora::widgets::KeyEnter)
        return;
    if (BP2->isEnabled()) {
        BP2Click(BP2);
        bE_w->SelectAll();
        bE_w->setFocus();
    }
    Key = 0;
}

void TForm1::bE_hKeyPress(QObject *, char16_t &Key)
{
    if (Key != venmora::widgets::KeyEnter)
        return;
    long long n = 0;
    // A height of 0 followed by Enter asks for a round size. Bn_x2Click does the switch, and does
    // nothing in list mode.
    if (venmora::ui::ReadWholeNumber(NormalizeDecimal(bE_h->Text()), n) && n == 0) {
        Bn_x2Click(Bn_x2);
    } else if (BP2->isEnabled()) {
        BP2Click(BP2);
        bE_h->setFocus();
    }
    Key = 0;
}

// Toggles between round and rectangular. Visibility of the height box is the state itself:
// OutletEntry passes it to the engine, so it is changed before any calculation runs.
void TForm1::Bn_x2Click(QObject *)
{
    if (!DiffuserSizeMode)
        return;
    if (Shown(bE_h)) {
        Bn_x2->SetCaption(RoundMark);
        bE_h->SetText("0");
        bE_h->hide();
        SetBP2(*this, Passes(*this, bE_w) && Passes(*this, Q3));
    } else {
        Bn_x2->SetCaption("x");
        // The rectangle starts as a square: a width of 300 gives 300 x 300.
        bE_h->SetText(bE_w->Text());
        bE_h->show();
        SetBP2(*this, Passes(*this, bE_w) && Passes(*this, bE_h) && Passes(*this, Q3));
    }
    if (BP2->isEnabled())
        BP2Click(BP2);
    // Also run when BP2 is disabled, so the standard flow follows the new shape without a usable
    // flow.
    CalcDiffuserStdFlow();
    bE_w->setFocus();
}

void TForm1::L_sz2Click(QObject *)
{
    // The caption is the separator: 400, "x" and 200 give "400x200", while a round size is the
    // width followed by RoundMark.
    std::string size = bE_w->Text() + Bn_x2->Caption();
    if (Shown(bE_h))
        size += bE_h->Text();
    CopyToClipboard(size);
}

void TForm1::L_sz2DblClick(QObject *)
{
    if (!Shown(bE_h))
        return;
    // Both texts are read before either box is written, or the old width would be lost in the
    // swap. For 400 by 200 the clipboard receives "200x400", with the normalised decimal sign,
    // while the boxes get the local one.
    const std::string w = NormalizeDecimal(bE_w->Text()), h = NormalizeDecimal(bE_h->Text());
    CopyToClipboard(h + "x" + w);
    bE_w->SetText(LocalizeDecimal(h));
    bE_h->SetText(LocalizeDecimal(w));
}

void TForm1::TS_2Enter(QObject *)
{
    ActiveTab = 1;
    SKM->SetHueOffset(venmora::ui::kOutletHueOffset);
    // The boxes are coloured once. While the skin manager is inactive the flag stays false, so a
    // later entry of the tab tries again.
    if (!DiffuserTabColoured && SKM->Active) {
        DiffuserTabColoured = true;
        for (Edit *e : {hsk, hsv, haq, hsj, hsy})
            e->SetColor(SKM->GetGlobalColor());
    }
}
