// Duct tab: the unit-bearing captions and the style summary line.
#include "app/Main.h"

#include "app/message_format.h"
#include "app/string_table.h"
#include "ui/caption_text.h"
#include "ui/tab_support.h"

#include <algorithm>
#include <initializer_list>

using venmora::widgets::Label;

namespace {

// Turns a style's stored choice into a name: the offset counts from the first unit of its group.
// An offset outside the group gives an empty name instead of an index into UnitNames.
std::string UnitName(const TForm1 &f, int first, int offset)
{
    return venmora::IsUnitOffsetValid(first, offset) ? f.UnitNames[first + offset] : std::string();
}

// An invalid offset gives 1.0, so multiplying or dividing by the result leaves a value unchanged.
double UnitFactor(const TForm1 &f, int first, int offset)
{
    return venmora::IsUnitOffsetValid(first, offset) ? f.UnitFactors[first + offset] : 1.0;
}

} // namespace

namespace venmora::ui {

// Gives the labels one width, that of the widest caption; each keeps the
// edge its alignment anchors.
void EqualiseLabelWidths(std::initializer_list<Label *> labels)
{
    int widest = 0;
    // Measures the size hint, not the present width, so labels widened for a longer caption can
    // shrink again.
    for (Label *l : labels)
        widest = std::max(widest, l->sizeHint().width());
    for (Label *l : labels)
        l->Resize(widest, l->height());
}

namespace {

void SetDuctCaptions(TForm1 &f, const DuctCaptions &c)
{
    f.L_fl->SetCaption(c.flow);
    f.RBT1->SetCaption(c.listMode);
    f.L_sz->SetCaption(c.size);
    f.L_dy->SetCaption(c.dynPressure);
    f.L_dp->SetCaption(c.loss);
    f.L_ve->SetCaption(c.velocity);
    f.L_sf->SetCaption(c.stdFlow);
    f.L_ed->SetCaption(c.eqDiameter);
    f.L_da->SetCaption(c.eqVelocity);
    // Has to follow the captions above, which set the widths of L_dy and L_sf, and precede
    // FormResize, which places the value boxes by the labels' widths.
    EqualiseLabelWidths({f.L_ap, f.L_dy, f.L_sf});
    // Other captions need other columns: placed again at once, also where
    // no calculation (and so no layout pass) follows. A window not shown yet
    // is laid out as it is shown.
    if (f.isVisible())
        f.FormResize(&f);
}

} // namespace

// The index is used unchecked, so the caller must pass an existing style. The names go in by
// position: flow, length, pressure, loss, velocity.
DuctCaptions DuctCaptionsOf(const TForm1 &f, int i)
{
    return BuildDuctCaptions({
        UnitName(f, FirstFlowUnit, f.DuctFlowUnits[i]),
        UnitName(f, FirstLengthUnit, f.DuctLengthUnits[i]),
        UnitName(f, FirstPressureUnit, f.DuctPressureUnits[i]),
        UnitName(f, FirstLossUnit, f.DuctLossUnits[i]),
        UnitName(f, FirstVelocityUnit, f.DuctVelocityUnits[i]),
    });
}

void ShowDuctCaptionsOf(TForm1 &f, int i) { SetDuctCaptions(f, DuctCaptionsOf(f, i)); }

DuctSummaryInput DuctSummaryInputOf(const TForm1 &f, int i, double density)
{
    DuctSummaryInput in;
    in.density = density;
    in.roughness = f.DuctRoughnesses[i];
    in.maxLoss = f.DuctMaxLosses[i];
    in.maxVelocity = f.DuctMaxVelocities[i];
    // Only offset 0 counts as not inch. An invalid offset therefore sets this too, with a factor
    // of 1.0.
    in.inchLengths = f.DuctLengthUnits[i] != 0;
    in.inchFactor = UnitFactor(f, FirstLengthUnit, f.DuctLengthUnits[i]);
    in.lossFactor = UnitFactor(f, FirstLossUnit, f.DuctLossUnits[i]);
    in.lossName = UnitName(f, FirstLossUnit, f.DuctLossUnits[i]);
    in.velocityFactor = UnitFactor(f, FirstVelocityUnit, f.DuctVelocityUnits[i]);
    in.velocityName = UnitName(f, FirstVelocityUnit, f.DuctVelocityUnits[i]);
    return in;
}

std::string DuctSummaryLine(const TForm1 &f, int i, double density)
{
    const auto items = DuctSummaryItems(DuctSummaryInputOf(f, i, density), ResultSeparator(f));
    return FormatStr(1107, {items[0], items[1], items[2], items[3]});
}

void ShowDuctCaptionsWithoutStyle(TForm1 &f)
{
    f.Select->SetCaption(LoadStr(1101));
    SetDuctCaptions(f, BuildDuctCaptions({}));
}

} // namespace venmora::ui

void TForm1::UpdateDuctCaptions()
{
    // Comes first because the style lists below are indexed without a check. Without a style the
    // current units keep their last values.
    if (!venmora::ui::HasDuctStyle(*this)) {
        venmora::ui::ShowDuctCaptionsWithoutStyle(*this);
        return;
    }
    const int i = DuctStyleIndex;
    CurFlowUnit = DuctFlowUnits[i];
    CurLossUnit = DuctLossUnits[i];
    CurVelocityUnit = DuctVelocityUnits[i];
    CurLengthUnit = DuctLengthUnits[i];
    CurPressureUnit = DuctPressureUnits[i];

    // The density is taken as it stands, not worked out from the style here; DuctStyleCBChange
    // calls CalcAirProperties before this method.
    Select->SetCaption(venmora::ui::DuctSummaryLine(*this, i, Density));
    venmora::ui::ShowDuctCaptionsOf(*this, i);
}
