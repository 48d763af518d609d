// Opening the settings dialog: its copy of one kind's styles, the selected
// style shown in its own units, the texts and unit lists of the kind, and
// the interface choices of the main window.
#include "dialog_fixture.h"
#include "real_boxes.h"

using namespace dialog_test;

// The styles come from the main window, and the dialog copies only the arrays of the kind it is
// opened for, which is why the outlet names and areas must stay empty here. Only Apply carries the
// copy back.
TEST_F(DialogTest, OpensOnTheDuctStylesWithTheCurrentOneShown)
{
    TForm1 &f = OpenWith();
    // Chosen before Dialog() is called, because the dialog reads the main window's current style
    // while it is built; both SelIndex and the grid row then have to be 2.
    Choose(f.DuctStyleCB, 2);   // Quiet
    TDuctStyle &d = Dialog(f, 0);
    EXPECT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard", "Inch", "Quiet"}));
    EXPECT_TRUE(d.DiffuserStyleNames.empty());
    EXPECT_TRUE(d.DiffuserFreeAreas.empty());
    EXPECT_EQ(GridNames(d), d.DuctStyleNames);
    EXPECT_EQ(d.SelIndex, 2);
    EXPECT_EQ(d.SGN->Row(), 2);
    EXPECT_EQ(d.ZLIST->Items(), f.MaterialNames);
    EXPECT_EQ(d.ZLIST->ItemIndex(), 2);
    EXPECT_EQ(d.DVV->Text(), "5.00");
    // Quiet has friction loss unit 1, so this text and its caption are in mmAq/m, while the
    // velocity above stays in m/s: each quantity follows its own unit index.
    EXPECT_EQ(d.DPP->Text(), "0.800");
    EXPECT_EQ(d.MASP->Text(), "3.0");
    EXPECT_EQ(d.E_pres->Text(), "101.325");
    EXPECT_EQ(d.E_temp->Text(), "20.0");
    EXPECT_EQ(d.E_humi->Text(), "0.00");
    EXPECT_EQ(d.EPU->Text(), "0.150");
    // Material 2 takes its roughness from the material table, so the edit only displays it.
    // Material 5, used in dialog_units_test.cpp, is one whose roughness can be typed.
    EXPECT_FALSE(d.EPU->isEnabled());
    EXPECT_EQ(d.L_epu->Caption(), "Absolute Roughness[mm]:");
    EXPECT_EQ(d.L_maxairve1->Caption(), "Max Air Velocity:[m/s]:");
    EXPECT_EQ(d.L_maxloss1->Caption(), "Max friction loss[mmAq/m]:");
    EXPECT_EQ(d.L_pres->Caption(), "Pressure[kPa]:");
    EXPECT_EQ(d.L_temp->Caption(), "Temperature[°C]:");
    EXPECT_EQ(d.L_humi2->Caption(), "0 < rh < 100");
    EXPECT_EQ(d.L_unit4->Caption(), "Friction loss");
    EXPECT_EQ(d.CB_LS->Count(), 7);
    EXPECT_EQ(d.CB_LS->ItemIndex(), 1);
    EXPECT_EQ(d.CB_PR->Count(), 5);
    EXPECT_EQ(d.CB_TM->Items(), (std::vector<std::string>{"°C", "°F"}));
    EXPECT_EQ(d.CB_SZ->Items(), (std::vector<std::string>{"m, mm", "ft, in"}));
    EXPECT_EQ(d.CB_FL->Count(), 6);
    EXPECT_EQ(d.CB_FV->Count(), 3);
    // Showing a style stores nothing of what it rounds.
    EXPECT_EQ(d.DuctMaxLosses, f.DuctMaxLosses);
    EXPECT_EQ(d.DuctRoughnesses[2], 0.15);
}

// The style selected on opening is shown once: a stored temperature out of
// range brings its message while the dialog is built and once more from the
// bound written without focus, two real boxes in all, on any row.
TEST_F(DialogTest, OpeningShowsTheSelectedStyleOnce)
{
    // Only the temperature is out of range: -120 against a lower bound of -100.
    const std::string cold = "  2,\"Cold\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,-120.00, 0.00, 0, 0, 0, 0, 0, 0";
    // The cold style stands in the first and the last row, so that the box count is tested both
    // where a grid would start anyway and where the selection has to be moved. The main window
    // itself raises no message for it.
    TForm1 &f = OpenWith({cold, startup_test::kDuctStandard, cold});
    ASSERT_TRUE(boxes_.empty());
    for (int row : {0, 2}) {
        SCOPED_TRACE(row);
        Choose(f.DuctStyleCB, row);
        // Created before the dialog, because the first message comes while the dialog is being
        // built, and inside the loop, so that each row counts its boxes from zero.
        real_boxes::RealBoxes boxes;
        TDuctStyle &d = Dialog(f, 0);
        EXPECT_EQ(d.SGN->Row(), row);
        EXPECT_EQ(d.SelIndex, row);
        EXPECT_EQ(boxes.seen.size(), 2u);
        // The edit shows the bound, -100, but the copy keeps -120 as it was read: correcting the
        // display must not write to the stored style.
        EXPECT_EQ(d.E_temp->Text(), "-100");
        EXPECT_EQ(d.DuctTemperatures[row], -120);
        // The focus in the grid picks no other row.
        d.SGN->setFocus();
        // Lets events queued by the focus change run first; a late selection change would
        // otherwise escape the two checks below.
        QCoreApplication::processEvents();
        EXPECT_EQ(d.SelIndex, row);
        EXPECT_EQ(boxes.seen.size(), 2u);
        // Dialog() builds the new dialog before its assignment destroys the old one, so without
        // this reset two of them would exist at once in the second round.
        dialog_.reset();
    }
}

TEST_F(DialogTest, AnInchStyleShowsItsRoughnessInFeetAndItsAirInItsUnits)
{
    TForm1 &f = OpenWith();
    Choose(f.DuctStyleCB, 1);   // Inch: ft³/min, inAq/100ft, ft/s, in, psi, °F
    TDuctStyle &d = Dialog(f, 0);
    EXPECT_EQ(d.L_epu->Caption(), "Absolute Roughness[ft]");
    // The stored roughness stays in mm even for an inch style; only the text is converted: 0.1524
    // / 304.8 = 0.0005 ft, shown as 0.000500.
    EXPECT_DOUBLE_EQ(d.DuctRoughnesses[1], 0.1524);   // the inch column of material 2
    EXPECT_EQ(d.EPU->Text(), "0.000500");
    // Shown values are converted from metric ones: 20 °C gives 20 * 1.8 + 32 = 68.0 °F, 101.325
    // kPa gives 14.6960 psi, and 10 m/s gives 10 / 0.3048 = 32.8 ft/s.
    EXPECT_EQ(d.E_temp->Text(), "68.0");
    EXPECT_EQ(d.L_temp->Caption(), "Temperature[°F]:");
    EXPECT_EQ(d.E_pres->Text(), "14.6960");
    EXPECT_EQ(d.L_pres->Caption(), "Pressure[psi]:");
    EXPECT_EQ(d.DVV->Text(), "32.8");
    EXPECT_EQ(d.CB_SZ->ItemIndex(), 1);
    EXPECT_EQ(d.CB_FL->ItemIndex(), 4);
    EXPECT_EQ(d.CB_TM->ItemIndex(), 1);
}

TEST_F(DialogTest, OpensOnTheOutletStylesWithoutPressureOrTemperature)
{
    TForm1 &f = OpenWith();
    Choose(f.KiguStyleCB, 2);   // Slot: 50 %, 3 m/s, 20, units 1 0 1 2
    TDuctStyle &d = Dialog(f, 1);
    EXPECT_EQ(d.DiffuserStyleNames, (std::vector<std::string>{"Grille A", "Old form", "Slot"}));
    EXPECT_TRUE(d.DuctStyleNames.empty());
    EXPECT_TRUE(d.DuctMaterials.empty());
    EXPECT_EQ(d.ZLIST->Count(), 0);
    EXPECT_EQ(d.SelIndex, 2);
    EXPECT_EQ(d.e_hkr->Text(), "50");
    EXPECT_EQ(d.e_hdv->Text(), "3.00");
    EXPECT_EQ(d.E_ASP->Text(), "20.0");
    EXPECT_EQ(d.L_surve1->Caption(), "Surface wind velocity[m/s]:");
    EXPECT_EQ(d.L_unit4->Caption(), "Area");
    // One list serves both kinds: friction loss units for ducts, area units for outlets. Slot's
    // four unit numbers 1 0 1 2 arrive as flow 1, velocity 0 (m/s in the caption above), length 1
    // and area 2 (ft²).
    EXPECT_EQ(d.CB_LS->Items(), (std::vector<std::string>{"m²", "in²", "ft²"}));
    EXPECT_EQ(d.CB_LS->ItemIndex(), 2);
    EXPECT_EQ(d.CB_FL->ItemIndex(), 1);
    EXPECT_EQ(d.CB_SZ->ItemIndex(), 1);
    EXPECT_EQ(d.CB_PR->Count(), 0);
    EXPECT_EQ(d.CB_TM->Count(), 0);
    for (QWidget *w : std::initializer_list<QWidget *>{d.CB_PR, d.L_unit5, d.CB_TM, d.L_unit6})
        EXPECT_TRUE(w->isHidden());
    // These two areas are switched by the fixture's Dialog(), in the opener's place, and not by
    // the dialog itself.
    EXPECT_FALSE(d.h_area->isHidden());
    EXPECT_TRUE(d.d_area->isHidden());
}

TEST_F(DialogTest, FreeAreasShowAsPlainNumbersWhateverTheLocale)
{
    // Set before either window is built, so that it is in force when the values are first shown.
    // The velocity takes the comma, while the free area keeps its point and loses its trailing
    // zero: 72.50 in the file, 72.5 in the edit.
    venmora::widgets::SetSystemDecimalSeparatorForTests(",");
    TForm1 &f = OpenWith(kDucts, {"  1,\"Half\",  72.50,   2.50,   6.00, 0, 0, 0, 0"});
    TDuctStyle &d = Dialog(f, 1);
    EXPECT_EQ(d.e_hkr->Text(), "72.5");
    EXPECT_EQ(d.e_hdv->Text(), "2,50");
}

TEST_F(DialogTest, CaptionsAndTheCommentHeaderComeFromTheStringTable)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    EXPECT_EQ(d.Caption(), Str(1109));
    EXPECT_EQ(d.CfgHeaderLines[0], Str(1201));
    EXPECT_EQ(d.CfgHeaderLines[15], Str(1216));
    EXPECT_EQ(d.CfgHeaderLines[16], Str(1234));
    EXPECT_EQ(d.RenameCaption, "Rename Style Name");
    EXPECT_EQ(d.NewBTN->Caption(), "&New");
    EXPECT_EQ(d.L_unit6->Caption(), "Temperature:");
    EXPECT_EQ(d.L_aspect2->Caption(), "or less");
    EXPECT_EQ(d.BtnHelp->Caption(), "&Help");
    EXPECT_EQ(d.btnUP->Caption(), "UP");
    EXPECT_EQ(d.Btn_Pres->Caption(), "default");
    EXPECT_EQ(d.CB_SKN->ItemText(0), "Default");
    EXPECT_EQ(d.CB_LAG->Items(), (std::vector<std::string>{"English", "Japanese"}));
    EXPECT_EQ(d.CB_LAG->ItemIndex(), 0);
    EXPECT_EQ(d.CBFontsize->Items(), (std::vector<std::string>{"8", "9", "10", "11", "12"}));
}

TEST_F(DialogTest, TheInterfaceChoicesStartFromTheMainWindow)
{
    TForm1 &f = OpenWith();
    // The first empty name ends the list, so "Hidden" is not offered. "Default" is put in front as
    // item 0, which makes SkinIndex 2 mean "Green".
    f.SkinNames = {"Blue", "Green", "", "Hidden"};
    f.SkinIndex = 2;
    f.topview->setChecked(true);
    f.FontSize = 11;
    TDuctStyle &d = Dialog(f, 0);
    EXPECT_EQ(d.CB_SKN->Items(), (std::vector<std::string>{"Default", "Blue", "Green"}));
    EXPECT_EQ(d.CB_SKN->ItemIndex(), 2);
    EXPECT_TRUE(d.CB_VT->Checked());
    EXPECT_EQ(d.FontSize, 11);
    EXPECT_EQ(d.CBFontsize->ItemIndex(), 3);
    // Neither value has an item: the skin list ends at index 2 and the font sizes at 12. Both
    // lists must then show no selection, not the nearest item. A size within range maps to size -
    // 8, as 11 gave 3 above.
    f.SkinIndex = 5;
    f.FontSize = 14;
    // From here the reference d is dangling; only `again` may be used.
    dialog_.reset();
    TDuctStyle &again = Dialog(f, 0);
    EXPECT_EQ(again.CB_SKN->ItemIndex(), -1);
    EXPECT_EQ(again.CBFontsize->ItemIndex(), -1);
    // The font list is sorted and holds no vertical or hidden names.
    const std::vector<std::string> fonts = again.CBFontname->Items();
    for (const std::string &name : fonts)
        EXPECT_TRUE(name.empty() || (name[0] != '@' && name[0] != '$')) << name;
}

TEST_F(DialogTest, AKindWithoutStylesOpensWithNothingSelectedAndOnlyNewOffered)
{
    // Removed before the main window opens, so that no default outlet styles can stand in for the
    // empty section. The assertion on KiguStyleCB below checks this precondition.
    for (const char *name : {"Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"})
        QFile::remove(QString::fromStdString(prog_ + "/" + name));
    TForm1 &f = OpenWith(kDucts, {});
    ASSERT_EQ(f.KiguStyleCB->Count(), 0);
    TDuctStyle &d = Dialog(f, 1);
    EXPECT_EQ(d.SelIndex, -1);
    EXPECT_EQ(d.SGN->RowCount(), 0);
    EXPECT_EQ(d.SGN->Row(), -1);
    EXPECT_TRUE(d.NewBTN->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{d.RenameBTN, d.DelBTN, d.btnUP, d.btnDN, d.h_area})
        EXPECT_FALSE(w->isEnabled());
    // "10" and not the "10.0" of a displayed style: with nothing selected, no style has been
    // written into the edit.
    EXPECT_EQ(d.E_ASP->Text(), "10");
}
