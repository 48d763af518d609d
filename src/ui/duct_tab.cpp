// Duct tab: the flow box, Calc and ReCalc with their shared prologue, the
// two modes, the typed size and the round/rectangular toggle.
#include "app/Main.h"

#include "ui/flow_history.h"
#include "ui/tab_support.h"
#include "units/number_text.h"

using venmora::ui::HasDuctStyle;
using venmora::ui::Shown;
using venmora::ui::TrimBlanks;

namespace {

bool Passes(const TForm1 &f, const venmora::widgets::Edit *e) { return f.IsPositiveNumberText(e->Text()); }

void SetSP2(TForm1 &f, bool on) { f.SP2->setEnabled(on && HasDuctStyle(f)); }

void ClearDuctLists(TForm1 &f)
{
    for (venmora::widgets::ListBox *l : {f.whl, f.dvlst, f.dplst, f.aslst, f.aplst})
        l->Clear();
}

void Record(TForm1 &f, const std::string &text)
{
    if (DuctFlowHistory)
        venmora::ui::PushFlowHistory(*DuctFlowHistory, text, f.HistoryMax);
}

// Shared by Calc and ReCalc: reads the flow, shows the value of a formula and
// records both in the history. False when the handler ends here.
bool DuctPrologue(TForm1 &f, bool calc)
{
    if (f.Q1->Text().empty())
        return false;
    if (calc) {
        ClearDuctLists(f);
        for (venmora::widgets::Edit *e : {f.E_w, f.E_h, f.E_as, f.E_wv, f.E_dp, f.E_ap, f.E_aq, f.E_fai, f.M_wv})
            e->Clear();
    }
    f.DuctFlowText = f.NormalizeDecimal(f.Q1->Text());
    const std::string v = f.EvaluateFlowText(f.DuctFlowText);
    if (v.empty())
        return false;
    if (f.Q1->Text() != f.LocalizeDecimal(v)) {
        f.Q1->SetText(f.LocalizeDecimal(v));
        Record(f, f.DuctFlowText);
    }
    if (!TrimBlanks(f.Q1->Text()).empty())
        Record(f, f.NormalizeDecimal(f.Q1->Text()));
    f.DuctHistoryPos = 0;
    return true;
}

void SetSizeBoxesEditable(TForm1 &f, bool editable)
{
    for (venmora::widgets::Edit *e : {f.E_w, f.E_h})
        venmora::ui::SetSizeBoxEditable(e, editable);
}

} // namespace

// Without a duct style the flow is still read and recorded; only the engine
// waits until a style exists.
void TForm1::SP1Click(QObject *)
{
    if (DuctPrologue(*this, true) && HasDuctStyle(*this))
        CalcDuctSizes();
}

void TForm1::SP2Click(QObject *)
{
    if (DuctPrologue(*this, false) && HasDuctStyle(*this))
        CalcDuctProperties();
}

void venmora::ui::EnableDuctCalculations(TForm1 &f)
{
    f.SP1->setEnabled(!f.Q1->Text().empty() && f.RBT1->Checked() && HasDuctStyle(f));
    SetSP2(f, Passes(f, f.Q1) && f.RBT2->Checked() && Passes(f, f.E_w) && (!Shown(f.E_h) || Passes(f, f.E_h)));
}

void TForm1::Q1Change(QObject *)
{
    venmora::ui::EnableDuctCalculations(*this);
    ClearDuctLists(*this);
    if (!RBT2->Checked()) {
        E_w->Clear();
        E_h->Clear();
    }
    DuctSizeText.clear();
    for (venmora::widgets::Edit *e : {E_as, E_wv, E_dp, E_ap, E_aq, E_fai, M_wv})
        e->Clear();
}

void TForm1::Q1KeyPress(QObject *, char16_t &Key)
{
    if (Key != venmora::widgets::KeyEnter)
        return;
    if (TrimBlanks(NormalizeDecimal(Q1->Text())).empty())
        return;
    if (SP2->isEnabled())
        SP2Click(SP2);
    if (SP1->isEnabled())
        SP1Click(SP1);
    Key = 0;
}

void TForm1::RBT1Click(QObject *)
{
    if (!RBT2->Checked())
        return;
    RBT1->SetChecked(true);
    DuctSizeMode = false;
    venmora::ui::ShowHint(Bn_x, false);
    SetSizeBoxesEditable(*this, false);
    SP2->setEnabled(false);
    RBT2->SetChecked(false);
    if (!Passes(*this, Q1))
        return;
    // A text of digits and points that is no number, and whatever fails in
    // the calculation, leave the tab in list mode without a word.
    try {
        double v = 0;
        if (venmora::TextToFloat(NormalizeDecimal(Q1->Text()), v) && v > 0) {
            SP1->setEnabled(HasDuctStyle(*this));
            SP1Click(SP1);
        }
    } catch (...) {
    }
}

void TForm1::RBT2Click(QObject *)
{
    DuctSizeMode = true;
    venmora::ui::ShowHint(Bn_x, true);
    SP1->setEnabled(false);
    whl->Clear();
    SetSizeBoxesEditable(*this, true);
    RBT1->SetChecked(false);
    Q1->setFocus();
    SetSP2(*this, Passes(*this, E_w) && Passes(*this, Q1));
}

void TForm1::E_hChange(QObject *)
{
    if (!DuctSizeMode)
        return;
    for (venmora::widgets::Edit *e : {E_as, E_ap, E_aq, E_fai, M_wv, E_wv, E_dp})
        e->Clear();
    CalcDuctStdFlow();
    // Only ever enables: a change that spoils an input leaves ReCalc as it was.
    const bool ok = Shown(E_h) ? Passes(*this, E_w) && Passes(*this, E_h) && Passes(*this, Q1)
                               : Passes(*this, E_w) && Passes(*this, Q1);
    if (ok && HasDuctStyle(*this))
        SP2->setEnabled(true);
}

namespace {
void SizeBoxClick(TForm1 &f, venmora::widgets::Edit *box)
{
    if (f.RBT1->Checked()) {
        f.RBT2Click(f.RBT2);
        f.RBT2->SetChecked(true);
    }
    box->SelectAll();
}
} // namespace

void TForm1::E_wClick(QObject *) { SizeBoxClick(*this, E_w); }
void TForm1::E_hClick(QObject *) { SizeBoxClick(*this, E_h); }

void TForm1::E_wKeyPress(QObject *, char16_t &Key)
{
    if (Key != venmora::widgets::KeyEnter)
        return;
    if (SP2->isEnabled()) {
        SP2Click(SP2);
        E_w->setFocus();
    }
    Key = 0;
}

void TForm1::E_hKeyPress(QObject *, char16_t &Key)
{
    if (Key != venmora::widgets::KeyEnter)
        return;
    long long n = 0;
    if (venmora::ui::ReadWholeNumber(NormalizeDecimal(E_h->Text()), n) && n == 0) {
        Bn_xClick(Bn_x);
    } else if (SP2->isEnabled()) {
        SP2Click(SP2);
        E_h->setFocus();
    }
    Key = 0;
}

void TForm1::Bn_xClick(QObject *)
{
    if (!DuctSizeMode)
        return;
    if (Shown(E_h)) {
        Bn_x->SetCaption(RoundMark);
        E_h->SetText("0");
        E_h->hide();
        SetSP2(*this, Passes(*this, E_w) && Passes(*this, Q1));
    } else {
        Bn_x->SetCaption("x");
        E_h->SetText(E_w->Text());
        E_h->show();
        SetSP2(*this, Passes(*this, E_w) && Passes(*this, E_h) && Passes(*this, Q1));
    }
    if (SP2->isEnabled())
        SP2Click(SP2);
    CalcDuctStdFlow();
    E_w->setFocus();
}
