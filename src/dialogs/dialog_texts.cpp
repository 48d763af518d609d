// The dialog's texts in the language in force, and the items of its unit
// lists for the kind of styles it edits (an item's index is the unit's
// offset within its quantity).
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "app/string_table.h"
#include "dialogs/dialog_rules.h"
#include "units/unit_table.h"

using venmora::LoadStr;

namespace {

void AddUnitNames(venmora::widgets::ComboBox *cb, int first, int count)
{
    // Names go in by table order, which keeps item index and unit offset equal. Without Form1
    // empty items are still added, so the count holds.
    for (int k = first; k < first + count; ++k)
        cb->AddItem(Form1 ? Form1->UnitNames[k] : std::string());
}

std::string UnitName(int index) { return Form1 ? Form1->UnitNames[index] : std::string(); }

} // namespace

// Nothing here empties the lists first, so they must hold no items on entry. LayoutDialog measures
// these captions and list entries, so they have to be set before a layout pass that is to fit
// them.
void TDuctStyle::LoadTexts()
{
    CfgHeaderLines[0] = LoadStr(1201);
    CfgHeaderLines[16] = LoadStr(1234);
    for (int i = 1; i <= 15; ++i)
        CfgHeaderLines[i] = LoadStr(1201 + i);
    RenameCaption = LoadStr(1221);

    using venmora::dialogs::UnitCaption;
    StyleG->SetCaption(LoadStr(1223));
    NewBTN->SetCaption(LoadStr(1224));
    RenameBTN->SetCaption(LoadStr(1225));
    DelBTN->SetCaption(LoadStr(1226));
    d_area->SetCaption(LoadStr(1227));
    L_zlist->SetCaption(LoadStr(1228));
    // The captions with a unit start with the first unit of their quantity, offset 0; for
    // roughness this matches what RoughnessCaption gives for length unit 0.
    L_epu->SetCaption(UnitCaption(LoadStr(1229), UnitName(venmora::FirstLengthUnit)));
    L_maxairve1->SetCaption(UnitCaption(LoadStr(1230), UnitName(venmora::FirstVelocityUnit)));
    L_maxairve2->SetCaption(LoadStr(1231));
    L_maxloss1->SetCaption(UnitCaption(LoadStr(1232), UnitName(venmora::FirstLossUnit)));
    L_aspect1->SetCaption(LoadStr(1233));
    // This label and three more below copy the caption of L_maxairve2, so that one must be set
    // before them.
    L_aspect2->SetCaption(L_maxairve2->Caption());
    L_aspect3->SetCaption(LoadStr(1233));
    L_aspect4->SetCaption(L_maxairve2->Caption());
    L_maxloss2->SetCaption(L_maxairve2->Caption());
    h_area->SetCaption(LoadStr(1235));
    L_aper->SetCaption(LoadStr(1236));
    L_surve2->SetCaption(L_maxairve2->Caption());
    Set_Save->SetCaption(LoadStr(1238));
    Set_Btn->SetCaption(LoadStr(1239));
    BtnCancel->SetCaption(LoadStr(1240));
    L_unit1->SetCaption(LoadStr(1246));
    L_unit2->SetCaption(LoadStr(1247));
    L_unit3->SetCaption(LoadStr(1248));
    L_unit5->SetCaption(LoadStr(1250));
    // Text 1263 also serves a caption with a unit, where UnitCaption adds the colon; here it is
    // added by hand.
    L_unit6->SetCaption(LoadStr(1263) + ":");
    G_unit->SetCaption(LoadStr(1256));
    GB_UI->SetCaption(LoadStr(1257));
    CB_VT->SetCaption(LoadStr(1258));
    L_lan->SetCaption(LoadStr(1259));
    L_the->SetCaption(LoadStr(1260));
    BTN_StoF->SetCaption(LoadStr(1261));
    BTN_LfF->SetCaption(LoadStr(1262));
    L_humi->SetCaption(LoadStr(1265));
    BtnHelp->SetCaption(LoadStr(1117));
    L_font1->SetCaption(LoadStr(1272));

    CB_SKN->AddItem(LoadStr(1131));
    // The order matters: index 0 is the unit whose roughness shows in mm, and index 1 the one for
    // which RoughnessCaption gives feet.
    CB_SZ->AddItem("m, mm");
    CB_SZ->AddItem("ft, in");
    AddUnitNames(CB_FL, venmora::FirstFlowUnit, venmora::FlowUnitCount);
    AddUnitNames(CB_FV, venmora::FirstVelocityUnit, venmora::VelocityUnitCount);
    // CB_LS holds area units or loss units depending on Kind(), so its index means nothing without
    // the kind. CB_PR and CB_TM get items for duct styles only.
    if (Kind() != venmora::dialogs::StyleKind::Duct) {
        AddUnitNames(CB_LS, venmora::FirstAreaUnit, venmora::AreaUnitCount);
    } else {
        AddUnitNames(CB_LS, venmora::FirstLossUnit, venmora::LossUnitCount);
        AddUnitNames(CB_PR, venmora::FirstPressureUnit, venmora::PressureUnitCount);
        AddUnitNames(CB_TM, venmora::FirstTempUnit, venmora::TempUnitCount);
    }
}
