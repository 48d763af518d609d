// Outlet tab: applying the chosen outlet style (limits, captions, summary
// line, units of the typed values, calculation again).
#include "app/Main.h"

#include "app/message_format.h"
#include "app/string_table.h"
#include "ui/caption_text.h"
#include "ui/style_convert.h"
#include "ui/tab_support.h"

#include <optional>

using venmora::IsUnitOffsetValid;

namespace {

std::string UnitName(const TForm1 &f, int first, int offset)
{
    return IsUnitOffsetValid(first, offset) ? f.UnitNames[first + offset] : std::string();
}

std::optional<std::string> Converted(const TForm1 &f, const venmora::widgets::Edit *box, int first, int from, int to)
{
    return venmora::ui::ConvertTypedValue(f.NormalizeDecimal(box->Text()), f.UnitFactors[first + from],
                                          f.UnitFactors[first + to],
                                          f.LocaleSepNotDot ? f.LocaleDecimalSep : std::string("."));
}

void SetOutletCaptions(TForm1 &f, const venmora::ui::OutletCaptions &c)
{
    f.L_fl2->SetCaption(c.flow);
    f.bRB1->SetCaption(c.listMode);
    f.L_sz2->SetCaption(c.size);
    f.l_hm->SetCaption(c.needArea);
    f.l_ym->SetCaption(c.effArea);
    venmora::ui::EqualiseLabelWidths({f.l_hm, f.l_ym});
    f.L_sv2->SetCaption(c.surfVelocity);
    f.L_sf2->SetCaption(c.stdFlow);
    venmora::ui::EqualiseLabelWidths({f.L_fa, f.L_sv2, f.L_sf2});
    // Other captions need other columns: placed again at once, also where
    // no calculation (and so no layout pass) follows. A window not shown yet
    // is laid out as it is shown.
    if (f.isVisible())
        f.FormResize(&f);
}

} // namespace

venmora::ui::OutletCaptions venmora::ui::OutletCaptionsOf(const TForm1 &f, int i)
{
    return BuildOutletCaptions({
        UnitName(f, FirstFlowUnit, f.DiffuserFlowUnits[i]),
        UnitName(f, FirstLengthUnit, f.DiffuserLengthUnits[i]),
        UnitName(f, FirstAreaUnit, f.DiffuserAreaUnits[i]),
        UnitName(f, FirstVelocityUnit, f.DiffuserVelocityUnits[i]),
    });
}

void venmora::ui::ShowOutletCaptionsOf(TForm1 &f, int i) { SetOutletCaptions(f, OutletCaptionsOf(f, i)); }

venmora::ui::OutletSummaryArgs venmora::ui::OutletSummaryArgsOf(const TForm1 &f, int i)
{
    const OutletStyleValues s = OutletStyleAt(f, i);
    const int vu = s.velocityUnit;
    const double vf = IsUnitOffsetValid(FirstVelocityUnit, vu) ? f.UnitFactors[FirstVelocityUnit + vu] : 1.0;
    return {OutletSummaryPercent(s.freeRatio), s.velocity * vf, UnitName(f, FirstVelocityUnit, vu)};
}

std::string venmora::ui::OutletSummaryLine(const TForm1 &f, int i)
{
    const OutletSummaryArgs a = OutletSummaryArgsOf(f, i);
    return FormatStr(1114, {a.percent, f.FormatResult(a.velocity, 3), a.velocityUnit});
}

void venmora::ui::ShowOutletCaptionsWithoutStyle(TForm1 &f)
{
    f.Select2->SetCaption(venmora::LoadStr(1106));
    SetOutletCaptions(f, BuildOutletCaptions({}));
}

void TForm1::KiguStyleCBChange(QObject *)
{
    // No style at all, or none chosen: the current values stay, and the
    // outlet calculations refuse to run until a style exists.
    const int i = KiguStyleCB->ItemIndex();
    if (i < 0)
        return;
    const int p = DiffuserStyleIndex;
    DiffuserStyleIndex = i;
    if (!venmora::ui::HasOutletStyle(*this))
        return;
    const int prev = p >= 0 && static_cast<std::size_t>(p) < DiffuserFlowUnits.size() &&
                             static_cast<std::size_t>(p) < DiffuserLengthUnits.size()
                         ? p
                         : i;

    DiffuserVelocity = DiffuserVelocities[i];
    DiffuserFreeRatio = DiffuserFreeAreas[i] / 100;

    Select2->SetCaption(venmora::ui::OutletSummaryLine(*this, i));
    venmora::ui::ShowOutletCaptionsOf(*this, i);

    // Flow, then size: a text that is no number stays as typed.
    const int fp = DiffuserFlowUnits[prev], fi = DiffuserFlowUnits[i];
    if (fi != fp && !Q3->Text().empty() && IsUnitOffsetValid(venmora::FirstFlowUnit, fp) &&
        IsUnitOffsetValid(venmora::FirstFlowUnit, fi)) {
        if (auto y = Converted(*this, Q3, venmora::FirstFlowUnit, fp, fi))
            Q3->SetText(*y);
    }
    const int lp = DiffuserLengthUnits[prev], li = DiffuserLengthUnits[i];
    if (li != lp && bRB2->Checked() && IsUnitOffsetValid(venmora::FirstLengthUnit, lp) &&
        IsUnitOffsetValid(venmora::FirstLengthUnit, li)) {
        // A width that cannot be read leaves both boxes; a height that cannot
        // be read leaves only the height.
        bool widthRead = true;
        if (!bE_w->Text().empty()) {
            if (auto y = Converted(*this, bE_w, venmora::FirstLengthUnit, lp, li))
                bE_w->SetText(*y);
            else
                widthRead = false;
        }
        if (widthRead && !bE_h->Text().empty()) {
            if (auto y = Converted(*this, bE_h, venmora::FirstLengthUnit, lp, li))
                bE_h->SetText(*y);
        }
    }

    // The free area and the typed size's standard flow were shown for the
    // previous style, and neither calculation runs without a flow: cleared,
    // and in typed-size mode worked again as when the size is typed.
    hsk->Clear();
    if (bRB2->Checked())
        bE_wChange(bE_w);
    if (bRB1->Checked())
        HSCalClick(HSCal);
    if (bRB2->Checked())
        BP2Click(BP2);
}
