// The unit lists: each stores the chosen unit into the selected style and
// shows again, in that unit, the captions and values that depend on it. A
// unit changes no stored quantity, except the roughness of a built-in
// material, which follows the material table of the new unit system.
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "app/string_table.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/dialog_support.h"
#include "units/unit_table.h"

using venmora::LoadStr;
using venmora::dialogs::FactorOf;
using venmora::dialogs::Figures;
using venmora::dialogs::StyleKind;
using venmora::dialogs::UnitCaption;
using venmora::dialogs::UnitNameOf;

// Only a duct has anything to redo after its length unit changes: the roughness and its caption.
// An outlet just has the new index stored. The steps run in a fixed order, because the roughness
// text is still in the old unit until the end.
void TDuctStyle::CB_SZChange(QObject *)
{
    const StyleKind kind = Kind();
    const int u = CB_SZ->ItemIndex();
    if (!HasSelection() || u < 0 || !Form1)
        return;
    const int s = SelIndex;
    std::vector<int> &units = kind == StyleKind::Duct ? DuctLengthUnits : DiffuserLengthUnits;
    // Kept before the table is overwritten: a typed roughness can only be read back with the unit
    // it was typed in.
    const int old = units[s];
    // Choosing the same unit again must not send the roughness text through another round of
    // conversion and rounding.
    if (u == old)
        return;
    units[s] = u;
    if (kind != StyleKind::Duct)
        return;
    L_epu->SetCaption(venmora::dialogs::RoughnessCaption(LoadStr(1229), u, UnitNameOf(venmora::FirstLengthUnit, 0)));
    // The roughness box is disabled for a built-in material and enabled when the user types the
    // roughness.
    if (!EPU->isEnabled()) {
        // A built-in material: the table's roughness for the new unit system.
        const int m = ZLIST->ItemIndex();
        // Index 0 selects the metric column, every other index the imperial one.
        const std::vector<double> &column = u != 0 ? Form1->MaterialRoughnessImperial : Form1->MaterialRoughnessMetric;
        // Without a table entry the roughness and its text stay as they were, but the new unit and
        // caption are already in place.
        if (m < 0 || static_cast<std::size_t>(m) >= column.size())
            return;
        const double r = column[m];
        EPU->SetText(Figures(venmora::dialogs::RoughnessShown(r, u, FactorOf(venmora::FirstLengthUnit, u)), 2));
        // Stored after the text is set and straight from the column, so the table ends with the
        // unrounded figure.
        DuctRoughnesses[s] = r;
        return;
    }
    // "other...": the roughness typed stays; its text is shown in the new unit.
    const std::optional<double> shown = venmora::dialogs::EditValue(EPU);
    if (!shown)
        return;
    // From the old unit to mm, then from mm to the new one; DuctRoughnesses is not written on this
    // path.
    const double mm = venmora::dialogs::RoughnessFromTyped(*shown, old, FactorOf(venmora::FirstLengthUnit, old));
    EPU->SetText(Figures(venmora::dialogs::RoughnessShown(mm, u, FactorOf(venmora::FirstLengthUnit, u)), 2));
}

// No caption or value is refreshed here, only the index is stored.
void TDuctStyle::CB_FLChange(QObject *)
{
    const int u = CB_FL->ItemIndex();
    if (!HasSelection() || u < 0)
        return;
    (Kind() == StyleKind::Duct ? DuctFlowUnits : DiffuserFlowUnits)[SelIndex] = u;
}

// The text is rebuilt from the stored m/s value, not from the box, so switching back and forth
// adds up no rounding.
void TDuctStyle::CB_FVChange(QObject *)
{
    const int u = CB_FV->ItemIndex();
    if (!HasSelection() || u < 0)
        return;
    const int s = SelIndex;
    const std::string caption = UnitNameOf(venmora::FirstVelocityUnit, u);
    const double factor = FactorOf(venmora::FirstVelocityUnit, u);
    if (Kind() == StyleKind::Duct) {
        DuctVelocityUnits[s] = u;
        L_maxairve1->SetCaption(UnitCaption(LoadStr(1230), caption));
        DVV->SetText(Figures(DuctMaxVelocities[s] * factor, 3));
    } else {
        DiffuserVelocityUnits[s] = u;
        L_surve1->SetCaption(UnitCaption(LoadStr(1237), caption));
        e_hdv->SetText(Figures(DiffuserVelocities[s] * factor, 3));
    }
}

void TDuctStyle::CB_LSChange(QObject *)
{
    const int u = CB_LS->ItemIndex();
    if (!HasSelection() || u < 0)
        return;
    const int s = SelIndex;
    // For outlets this same list chooses the area unit, and nothing shown is refreshed.
    if (Kind() != StyleKind::Duct) {
        DiffuserAreaUnits[s] = u;
        return;
    }
    DuctLossUnits[s] = u;
    L_maxloss1->SetCaption(UnitCaption(LoadStr(1232), UnitNameOf(venmora::FirstLossUnit, u)));
    DPP->SetText(Figures(DuctMaxLosses[s] * FactorOf(venmora::FirstLossUnit, u), 3));
}

// Outlets have no pressure unit table, so the handler does nothing for them.
void TDuctStyle::CB_PRChange(QObject *)
{
    const int u = CB_PR->ItemIndex();
    if (Kind() != StyleKind::Duct || !HasSelection() || u < 0)
        return;
    const int s = SelIndex;
    DuctPressureUnits[s] = u;
    L_pres->SetCaption(UnitCaption(LoadStr(1264), UnitNameOf(venmora::FirstPressureUnit, u)));
    E_pres->SetText(Figures(DuctPressures[s] * FactorOf(venmora::FirstPressureUnit, u), 6));
}

void TDuctStyle::CB_TMChange(QObject *)
{
    const int u = CB_TM->ItemIndex();
    if (Kind() != StyleKind::Duct || !HasSelection() || u < 0)
        return;
    const int s = SelIndex;
    DuctTempUnits[s] = u;
    L_temp->SetCaption(UnitCaption(LoadStr(1263), UnitNameOf(venmora::FirstTempUnit, u)));
    // Temperature scales can differ in their zero point, so one factor is not enough: 0 °C is 32
    // °F.
    E_temp->SetText(venmora::dialogs::SignedFigures(venmora::dialogs::TemperatureShown(DuctTemperatures[s], u), 3));
}
