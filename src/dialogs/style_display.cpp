// The dialog's copy of the main window's styles and the display of the
// selected style, each value in the style's own units; the material rule of
// duct styles (a built-in material fixes the roughness).
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "app/string_table.h"
#include "dialogs/dialog_rules.h"
#include "dialogs/dialog_support.h"
#include "units/number_text.h"
#include "units/unit_table.h"

using venmora::LoadStr;
using venmora::dialogs::Figures;
using venmora::dialogs::FactorOf;
using venmora::dialogs::StyleKind;
using venmora::dialogs::UnitCaption;
using venmora::dialogs::UnitNameOf;

void TDuctStyle::LoadStylesFromMainWindow()
{
    if (!Form1)
        return;
    const StyleKind kind = Kind();
    CopyKindFrom(*Form1, kind);
    FillGrid();
    if (kind == StyleKind::Duct)
        FillMaterials();
    SelIndex = (kind == StyleKind::Duct ? Form1->DuctStyleCB : Form1->KiguStyleCB)->ItemIndex();
    L_unit4->SetCaption(LoadStr(kind == StyleKind::Duct ? 1249 : 1251));
    if (kind != StyleKind::Duct) {
        // Outlet styles have no pressure or temperature.
        for (QWidget *w : std::initializer_list<QWidget *>{CB_PR, L_unit5, CB_TM, L_unit6})
            w->hide();
    }
    UpdateSelectionState();
    ShowSelectedStyle();
}

void TDuctStyle::ShowSelectedStyle()
{
    // A step that fails ends the display there; what was written stays.
    try {
        if (!HasSelection())
            return;
        const int s = SelIndex;
        if (Kind() != StyleKind::Duct) {
            e_hkr->SetText(venmora::FloatToText(DiffuserFreeAreas[s]));
            const int vu = DiffuserVelocityUnits[s];
            e_hdv->SetText(Figures(DiffuserVelocities[s] * FactorOf(venmora::FirstVelocityUnit, vu), 3));
            E_ASP->SetText(Figures(DiffuserMaxAspects[s], 3));
            CB_SZ->SetItemIndex(DiffuserLengthUnits[s]);
            CB_FL->SetItemIndex(DiffuserFlowUnits[s]);
            CB_FV->SetItemIndex(vu);
            CB_LS->SetItemIndex(DiffuserAreaUnits[s]);
            L_surve1->SetCaption(UnitCaption(LoadStr(1237), UnitNameOf(venmora::FirstVelocityUnit, vu)));
            return;
        }

        const int m = DuctMaterials[s];
        if (m >= 0 && m < ZLIST->Count())
            ZLIST->SetItemIndex(m);
        ZLISTChange(ZLIST);
        const int pu = DuctPressureUnits[SelIndex];
        E_pres->SetText(Figures(DuctPressures[SelIndex] * FactorOf(venmora::FirstPressureUnit, pu), 6));
        const int tu = DuctTempUnits[SelIndex];
        E_temp->SetText(venmora::dialogs::SignedFigures(
            venmora::dialogs::TemperatureShown(DuctTemperatures[SelIndex], tu), 3));
        E_humi->SetText(Figures(DuctHumidities[SelIndex], 3));
        const int vu = DuctVelocityUnits[SelIndex];
        DVV->SetText(Figures(DuctMaxVelocities[SelIndex] * FactorOf(venmora::FirstVelocityUnit, vu), 3));
        const int lu = DuctLossUnits[SelIndex];
        DPP->SetText(Figures(DuctMaxLosses[SelIndex] * FactorOf(venmora::FirstLossUnit, lu), 3));
        MASP->SetText(Figures(DuctMaxAspects[SelIndex], 2));

        const int len = DuctLengthUnits[SelIndex];
        L_epu->SetCaption(venmora::dialogs::RoughnessCaption(LoadStr(1229), len,
                                                             UnitNameOf(venmora::FirstLengthUnit, 0)));
        L_maxairve1->SetCaption(UnitCaption(LoadStr(1230), UnitNameOf(venmora::FirstVelocityUnit, vu)));
        L_maxloss1->SetCaption(UnitCaption(LoadStr(1232), UnitNameOf(venmora::FirstLossUnit, lu)));
        L_pres->SetCaption(UnitCaption(LoadStr(1264), UnitNameOf(venmora::FirstPressureUnit, pu)));
        L_temp->SetCaption(UnitCaption(LoadStr(1263), UnitNameOf(venmora::FirstTempUnit, tu)));

        CB_SZ->SetItemIndex(len);
        CB_FL->SetItemIndex(DuctFlowUnits[SelIndex]);
        CB_FV->SetItemIndex(vu);
        CB_LS->SetItemIndex(lu);
        CB_PR->SetItemIndex(pu);
        CB_TM->SetItemIndex(tu);
    } catch (...) {
    }
}

void TDuctStyle::ZLISTChange(QObject *)
{
    // No style selected: there is no material or roughness to set.
    if (Kind() != StyleKind::Duct || !HasSelection() || !Form1)
        return;
    const int s = SelIndex;
    const int idx = ZLIST->ItemIndex();
    const int materials = static_cast<int>(Form1->MaterialNames.size());
    const std::vector<double> &column =
        DuctLengthUnits[s] != 0 ? Form1->MaterialRoughnessImperial : Form1->MaterialRoughnessMetric;
    if (idx >= 0 && idx < materials && static_cast<std::size_t>(idx) < column.size()) {
        DuctMaterials[s] = idx;
        // Only the user's own pick in the list, never a style shown while
        // the list happens to hold the focus (a button's access key leaves
        // it there), resets the roughness of "other...".
        if (ZLIST->Picking())
            DuctRoughnesses[s] = column[idx];
        if (idx + 1 == materials) {
            EPU->setEnabled(true);
        } else {
            DuctRoughnesses[s] = column[idx];
            EPU->setEnabled(false);
        }
    }
    const int len = DuctLengthUnits[s];
    EPU->SetText(Figures(venmora::dialogs::RoughnessShown(DuctRoughnesses[s], len,
                                                          FactorOf(venmora::FirstLengthUnit, len)),
                         3));
}
