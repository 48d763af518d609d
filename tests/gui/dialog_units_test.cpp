// The unit lists: the unit is stored in the selected style and the values
// that depend on it are shown again in it; stored values never change,
// except the roughness of a built-in material, which follows the unit system.
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {
// Material 5 accepts a typed roughness, unlike the built-in material 2 of the Standard style. All
// its unit indices are 0, so it starts in mm.
const char kOther[] =
    "  4,\"Other\",  5,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
}

TEST_F(DialogTest, TheLengthUnitMovesABuiltInRoughnessBetweenItsTableValues)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    // The unit the style has already: nothing at all.
    d.EPU->SetText("x");
    // The "x" serves as a marker: it survives only if picking the current unit returns before
    // anything is shown again.
    Pick(d.CB_SZ, 0);
    EXPECT_EQ(d.EPU->Text(), "x");
    Pick(d.CB_SZ, 1);
    EXPECT_EQ(d.DuctLengthUnits[0], 1);
    EXPECT_DOUBLE_EQ(d.DuctRoughnesses[0], 0.1524);
    // 0.1524 / 304.8 = 0.0005 ft. A unit change writes five decimals here, whereas opening on an
    // inch style writes 0.000500.
    EXPECT_EQ(d.EPU->Text(), "0.00050");
    EXPECT_EQ(d.L_epu->Caption(), "Absolute Roughness[ft]");
    Pick(d.CB_SZ, 0);
    // The stored value is exchanged for the table's metric entry, not converted: 0.1524 mm carried
    // over would not give 0.15.
    EXPECT_DOUBLE_EQ(d.DuctRoughnesses[0], 0.15);
    EXPECT_EQ(d.EPU->Text(), "0.15");
    EXPECT_EQ(d.L_epu->Caption(), "Absolute Roughness[mm]:");
}

TEST_F(DialogTest, TheLengthUnitConvertsATypedRoughnessTextAndKeepsTheValue)
{
    TForm1 &f = OpenWith({startup_test::kDuctStandard, kOther});
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);
    Type(d.EPU, "0.15");
    Pick(d.CB_SZ, 1);
    // 0.15 / 304.8 = 0.000492, cut to 0.00049 in the edit. Converted back, that text gives 0.1494
    // mm, which still reads 0.15, so only the stored value checked below proves that nothing was
    // read back from the rounded text.
    EXPECT_EQ(d.EPU->Text(), "0.00049");
    Pick(d.CB_SZ, 0);
    EXPECT_EQ(d.EPU->Text(), "0.15");
    EXPECT_DOUBLE_EQ(d.DuctRoughnesses[1], 0.15);
    // No number in the edit: only the unit and the caption change.
    Type(d.EPU, "");
    Pick(d.CB_SZ, 1);
    EXPECT_EQ(d.DuctLengthUnits[1], 1);
    EXPECT_EQ(d.L_epu->Caption(), "Absolute Roughness[ft]");
    EXPECT_EQ(d.EPU->Text(), "");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DialogTest, VelocityLossPressureAndTemperatureAreShownInTheChosenUnit)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    // Three decimals, more than the edit shows after a unit change. 10.123 m/s is 33.21 ft/s,
    // shown as 33.2; taking that text back would store about 10.119 instead of 10.123.
    Type(d.DVV, "10.123");
    Pick(d.CB_FV, 1);
    EXPECT_EQ(d.DVV->Text(), "33.2");
    EXPECT_EQ(d.L_maxairve1->Caption(), "Max Air Velocity:[ft/s]:");
    Pick(d.CB_FV, 0);
    EXPECT_EQ(d.DVV->Text(), "10.1");
    EXPECT_DOUBLE_EQ(d.DuctMaxVelocities[0], 10.123);

    Pick(d.CB_LS, 1);
    // 1 Pa/m / 9.80665 = 0.102 mmAq/m.
    EXPECT_EQ(d.DPP->Text(), "0.102");
    EXPECT_EQ(d.L_maxloss1->Caption(), "Max friction loss[mmAq/m]:");

    // Unit 0 comes last, so the round trip through bar and psi ends in kPa, and the stored
    // pressure is compared only after all three changes.
    const struct {
        int unit;
        const char *text;
        const char *caption;
    } pressures[] = {{2, "1.01325", "Pressure[bar]:"}, {3, "14.6960", "Pressure[psi]:"}, {0, "101.325", "Pressure[kPa]:"}};
    for (const auto &p : pressures) {
        Pick(d.CB_PR, p.unit);
        EXPECT_EQ(d.E_pres->Text(), p.text);
        EXPECT_EQ(d.L_pres->Caption(), p.caption);
    }
    EXPECT_DOUBLE_EQ(d.DuctPressures[0], 101.325);

    Pick(d.CB_TM, 1);
    EXPECT_EQ(d.E_temp->Text(), "68.0");
    EXPECT_EQ(d.L_temp->Caption(), "Temperature[°F]:");
    Pick(d.CB_TM, 0);
    EXPECT_EQ(d.E_temp->Text(), "20.0");
    EXPECT_DOUBLE_EQ(d.DuctTemperatures[0], 20);

    Pick(d.CB_FL, 5);
    EXPECT_EQ(d.DuctFlowUnits[0], 5);
    // Nothing reaches the main window before Apply.
    EXPECT_EQ(f.DuctFlowUnits[0], 0);
    EXPECT_EQ(f.DuctVelocityUnits[0], 0);
}

TEST_F(DialogTest, OutletUnitsStoreAndOnlyTheVelocityIsShownAgain)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 1);
    const std::string freeArea = d.e_hkr->Text();
    Pick(d.CB_SZ, 1);
    Pick(d.CB_FL, 4);
    Pick(d.CB_LS, 2);
    EXPECT_EQ(d.DiffuserLengthUnits[0], 1);
    EXPECT_EQ(d.DiffuserFlowUnits[0], 4);
    EXPECT_EQ(d.DiffuserAreaUnits[0], 2);
    EXPECT_EQ(d.e_hkr->Text(), freeArea);
    EXPECT_EQ(d.e_hdv->Text(), "2.50");
    Pick(d.CB_FV, 2);
    EXPECT_EQ(d.DiffuserVelocityUnits[0], 2);
    // This "ft/m" is feet per minute: 2.5 / 0.3048 * 60 = 492.1, shown without decimals. The free
    // area has no unit to follow, so its text was left alone by all the picks above.
    EXPECT_EQ(d.e_hdv->Text(), "492");
    EXPECT_EQ(d.L_surve1->Caption(), "Surface wind velocity[ft/m]:");
    EXPECT_DOUBLE_EQ(d.DiffuserVelocities[0], 2.5);
}
