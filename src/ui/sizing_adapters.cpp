// The main window's engine operations: each reads the tab's edits and the
// current style, runs the widget-free engine and writes the texts, lists and
// messages the engine asks for.
#include "app/Main.h"

#include "app/message_format.h"
#include "calc/air.h"
#include "calc/duct_properties.h"
#include "calc/duct_sizes.h"
#include "calc/outlet_properties.h"
#include "calc/outlet_sizes.h"
#include "platform/widgets/message_box.h"
#include "ui/tab_support.h"
#include "units/number_text.h"

#include <QFontMetrics>
#include <QStringList>

using namespace venmora;

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

DuctSizeEntry DuctEntry(const TForm1 &f)
{
    DuctSizeEntry e;
    e.flowText = f.Q1->Text();
    e.widthText = f.E_w->Text();
    e.heightText = f.E_h->Text();
    e.heightVisible = ui::Shown(f.E_h);
    e.shapeCaption = f.Bn_x->Caption();
    return e;
}

// Gathers the outlet tab's input just as it stands on screen. Visibility goes along with the
// height text because a hidden box still holds text: Bn_x2Click leaves "0" in it for a round size.
OutletSizeEntry OutletEntry(const TForm1 &f)
{
    OutletSizeEntry e;
    e.flowText = f.Q3->Text();
    e.widthText = f.bE_w->Text();
    e.heightText = f.bE_h->Text();
    e.heightVisible = ui::Shown(f.bE_h);
    e.shapeCaption = f.Bn_x2->Caption();
    return e;
}

// Whether a duct flow text names a flow that the selection would work on.
bool PositiveFlow(const TForm1 &f, const std::string &text, double flowFactor)
{
    // A text that is no number counts as no positive flow. The caller checks the unit offset
    // before it looks up the factor passed here.
    double v = 0;
    return TextToFloat(f.NormalizeDecimal(text), v) && v / flowFactor > 0;
}

void WriteDuctStdFlow(TForm1 &f, const DuctStdFlowResult &r)
{
    f.E_aq->SetText(r.stdFlow);
    f.E_fai->SetText(r.equivalentDiameter);
    f.M_wv->SetText(r.roundVelocity);
    // The aspect box keeps its text when the engine gives no aspect.
    if (r.aspect)
        f.E_as->SetText(*r.aspect);
}

// A result that is not Ok leaves both boxes alone, so a caller that must not show old values
// clears them first, as bE_wChange does.
void WriteOutletStdFlow(TForm1 &f, const OutletStdFlowResult &r)
{
    if (r.status != CalcStatus::Ok)
        return;
    f.hsk->SetText(r.freeRatio);
    if (r.stdFlow)
        f.haq->SetText(*r.stdFlow);
}

} // namespace

// With Store false this is only a trial and the form's air stays as it was. A result other than 1
// never replaces Density and Viscosity, so the last good values remain in use by CalcFrictionLoss.
int TForm1::CalcAirProperties(double Pressure, double Temperature, double Humidity, bool Store)
{
    const AirProperties air = venmora::CalcAirProperties(Pressure, Temperature, Humidity);
    if (air.result == 1 && Store) {
        Density = air.density;
        Viscosity = air.viscosity;
    }
    return air.result;
}

double TForm1::CalcFrictionLoss(double D, double V)
{
    FrictionAir air;
    air.density = Density;
    air.viscosity = Viscosity;
    air.gravity = Gravity;
    // Without a valid duct style there is no roughness to look up, and the index must not be used;
    // 0 stands in.
    air.roughness = ui::HasDuctStyle(*this) ? DuctRoughnesses[DuctStyleIndex] : 0.0;
    return venmora::CalcFrictionLoss(air, D, V);
}

// Fills the five parallel duct lists from the flow and the current style. The engine may answer
// with rows, with a message to show, or with a status that ends the run silently; in the last two
// cases the lists are not touched.
void TForm1::CalcDuctSizes()
{
    if (!ui::HasDuctStyle(*this))
        return;
    // The focus moves only while the duct tab is in front, so a run started from elsewhere does
    // not pull it to a box on a hidden page.
    if (PC_1->ActivePage() == TS_1) {
        Q1->SelectAll();
        Q1->setFocus();
    }
    const DuctStyleValues style = ui::CurrentDuctStyle(*this);
    const std::string flow = Q1->Text();
    const UnitTable units = ui::Units(*this);
    // A style whose air could never be computed would give no friction loss
    // at all: say so again rather than list nothing.
    if (!ui::AirUsable(*this) && IsUnitOffsetValid(FirstFlowUnit, style.flowUnit) &&
        PositiveFlow(*this, flow, units.UnitFactors[FirstFlowUnit + style.flowUnit])) {
        ui::ShowErrorMessage(1150);
        return;
    }
    const DuctSizesResult r = venmora::CalcDuctSizes(flow, style, ui::Environment(*this), units);
    if (r.status == CalcStatus::Message) {
        ui::ShowErrorMessage(r.message);
        return;
    }
    if (r.status != CalcStatus::Ok)
        return;
    QStringList sizes, velocities, losses, aspects, pressures;
    for (const DuctCandidateRow &row : r.rows) {
        sizes << Q(row.size);
        velocities << Q(row.velocity);
        losses << Q(row.loss);
        aspects << Q(row.aspect);
        pressures << Q(row.dynamicPressure);
    }
    // Rows are appended, not replaced, and all five lists receive the same number, so that one
    // index means the same candidate in each.
    whl->addItems(sizes);
    dvlst->addItems(velocities);
    dplst->addItems(losses);
    aslst->addItems(aspects);
    aplst->addItems(pressures);
    // The layout pass comes after the rows are in, since the column width depends on their number
    // and widths: fewer than four rows start from 60 pixels, more from the fourth row's width.
    FormResize(nullptr);
    // Only an absurd aspect limit makes the run this long: the list shows
    // its first rows, and the user learns that it goes on.
    if (r.cut)
        widgets::MessageBox(FormatStr(MsgDuctListCut, {static_cast<long long>(kMaxDuctRectangleRows)}), "Venmora",
                            widgets::MsgButtons::Ok, widgets::MsgIcon::Information);
}

void TForm1::CalcDuctProperties()
{
    if (!ui::HasDuctStyle(*this))
        return;
    const DuctPropertiesResult r =
        venmora::CalcDuctProperties(DuctEntry(*this), ui::CurrentDuctStyle(*this), ui::Environment(*this),
                                    ui::Units(*this));
    if (r.status != CalcStatus::Ok)
        return;
    // Asked only after the engine accepted the entry, so unfinished input stays silent and the
    // message appears only where results would have been shown.
    if (!ui::AirUsable(*this)) {
        ui::ShowErrorMessage(1150);
        return;
    }
    E_wv->SetText(r.velocity);
    E_dp->SetText(r.loss);
    E_ap->SetText(r.dynamicPressure);
    DuctSizeText = r.sizeText;
    WriteDuctStdFlow(*this, r.stdFlow);
    E_w->setFocus();
}

// Refreshes only the values that WriteDuctStdFlow writes; it shows no message and leaves the focus
// where it is.
void TForm1::CalcDuctStdFlow()
{
    if (!ui::HasDuctStyle(*this))
        return;
    WriteDuctStdFlow(*this, venmora::CalcDuctStdFlow(DuctEntry(*this), ui::CurrentDuctStyle(*this),
                                                     ui::Environment(*this), ui::Units(*this)));
}

void TForm1::CalcDiffuserSizes()
{
    if (!ui::HasOutletStyle(*this))
        return;
    const OutletSizesResult r = venmora::CalcDiffuserSizes(Q3->Text(), ui::CurrentOutletStyle(*this),
                                                           ui::Environment(*this), ui::Units(*this));
    // Thrown before anything is written, so the previous list and areas stay, and the clearing
    // that follows in HSCalClick is skipped.
    if (r.status == CalcStatus::ConversionError)
        throw ui::ConversionError(r.badText);
    if (r.status != CalcStatus::Ok)
        return;
    // Emptied only once the result is known to be Ok; a run that fails keeps the earlier rows.
    hsbox->clear();
    HSVV->clear();
    hsy->SetText(r.effectiveArea);
    hsj->SetText(r.necessaryArea);
    hsk->SetText(r.freeRatio);
    QStringList sizes, velocities;
    for (const OutletRow &row : r.rows) {
        sizes << Q(row.size);
        velocities << Q(row.surfaceVelocity);
    }
    // Both lists must get their rows in the same order, because hsboxClick takes the velocity from
    // HSVV by the index picked in hsbox.
    hsbox->addItems(sizes);
    HSVV->addItems(velocities);
    if (PC_1->ActivePage() == TS_2) {
        Q3->SelectAll();
        Q3->setFocus();
    }
    FormResize(nullptr);
}

// Works out the typed size at the given flow. OutletPrologue has normally run before, so Q3 holds
// the evaluated number and not an expression.
void TForm1::CalcDiffuserProperties()
{
    if (!ui::HasOutletStyle(*this))
        return;
    const OutletPropertiesResult r = venmora::CalcDiffuserProperties(
        OutletEntry(*this), ui::CurrentOutletStyle(*this), ui::Environment(*this), ui::Units(*this));
    // Written before the status is looked at: the free ratio can be known even when the rest fails
    // or a conversion error is thrown.
    if (r.freeRatio)
        hsk->SetText(*r.freeRatio);
    if (r.status == CalcStatus::ConversionError)
        throw ui::ConversionError(r.badText);
    if (r.status != CalcStatus::Ok)
        return;
    hsv->SetText(r.surfaceVelocity);
    WriteOutletStdFlow(*this, r.stdFlow);
    // The focus goes to the width, ready for another size; Q3KeyPress takes it back when Enter was
    // pressed in the flow box.
    bE_w->setFocus();
}

// Needs no OutletPrologue and moves no focus, so it can run on every change of the size, as
// bE_wChange does, without disturbing the typing.
void TForm1::CalcDiffuserStdFlow()
{
    if (!ui::HasOutletStyle(*this))
        return;
    WriteOutletStdFlow(*this, venmora::CalcDiffuserStdFlow(OutletEntry(*this), ui::CurrentOutletStyle(*this),
                                                           ui::Environment(*this), ui::Units(*this)));
}

// Measured in the font whl draws its rows with, so the width fits that list even where the window
// uses another font.
int TForm1::TextWidthInListFont(const std::string &Text)
{
    return QFontMetrics(whl->RowFont()).horizontalAdvance(Q(Text));
}
