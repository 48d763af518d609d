// Duct tab: applying the chosen duct style (units of the typed values, air
// properties, captions, calculation again).
#include "app/Main.h"

#include "ui/style_convert.h"
#include "ui/tab_support.h"

namespace {

// Converts one box from the unit of factor `from` to that of factor `to`;
// a text that is no number stays as typed.
void ConvertBox(TForm1 &f, venmora::widgets::Edit *box, double from, double to)
{
    const auto y = venmora::ui::ConvertTypedValue(f.NormalizeDecimal(box->Text()), from, to,
                                                  f.LocaleSepNotDot ? f.LocaleDecimalSep : std::string("."));
    if (y)
        box->SetText(*y);
}

} // namespace

void TForm1::DuctStyleCBChange(QObject *)
{
    // No style at all: nothing to apply, and the tab's calculations stay idle.
    const int i = DuctStyleCB->ItemIndex();
    if (i < 0)
        return;
    const int p = DuctStyleIndex;
    DuctStyleIndex = i;
    if (!venmora::ui::HasDuctStyle(*this))
        return;
    // The units the typed values are in: those of the previous style, or of
    // this one when the previous one is gone.
    const int prev = p >= 0 && static_cast<std::size_t>(p) < DuctFlowUnits.size() &&
                             static_cast<std::size_t>(p) < DuctLengthUnits.size()
                         ? p
                         : i;
    try {
        using venmora::IsUnitOffsetValid;
        const int fp = DuctFlowUnits[prev], fi = DuctFlowUnits[i];
        // Each conversion on its own: a box that holds no number keeps its
        // text and the rest of the style is still applied.
        const std::string t = NormalizeDecimal(Q1->Text());
        if (IsPlainNumber(t) && fi != fp && IsUnitOffsetValid(venmora::FirstFlowUnit, fp) &&
            IsUnitOffsetValid(venmora::FirstFlowUnit, fi))
            ConvertBox(*this, Q1, UnitFactors[venmora::FirstFlowUnit + fp], UnitFactors[venmora::FirstFlowUnit + fi]);
        const int lp = DuctLengthUnits[prev], li = DuctLengthUnits[i];
        if (li != lp && RBT2->Checked() && IsUnitOffsetValid(venmora::FirstLengthUnit, lp) &&
            IsUnitOffsetValid(venmora::FirstLengthUnit, li)) {
            for (venmora::widgets::Edit *box : {E_w, E_h})
                if (!box->Text().empty())
                    ConvertBox(*this, box, UnitFactors[venmora::FirstLengthUnit + lp],
                               UnitFactors[venmora::FirstLengthUnit + li]);
        }

        const int r = CalcAirProperties(DuctPressures[i], DuctTemperatures[i], DuctHumidities[i], true);
        UpdateDuctCaptions();
        // The typed size's values were shown in the previous style's units:
        // cleared, so that no value stays under a caption of another unit.
        if (RBT2->Checked())
            for (venmora::widgets::Edit *e : {E_as, E_ap, E_aq, E_fai, M_wv, E_wv, E_dp})
                e->Clear();
        // An air state that cannot be: the user corrects the style before
        // anything is worked in it.
        if (r < 0) {
            venmora::ui::ShowErrorMessage(1150);
            Set_Button1Click(Set_Button1);
            return;
        }
        // ReCalc ends early without a flow: the typed size's standard flow
        // then worked again as when the size is typed.
        if (RBT2->Checked() && venmora::ui::TrimBlanks(Q1->Text()).empty())
            E_hChange(E_h);
        if (RBT1->Checked())
            SP1Click(SP1);
        if (RBT2->Checked())
            SP2Click(SP2);
    } catch (...) {
        // A step that fails ends the application quietly; what was done stays.
    }
}
