// The limit edits and the material list: what the user types is stored in
// internal units keystroke by keystroke, what the dialog writes is display
// only, and a built-in material fixes the roughness.
#include "dialog_fixture.h"

using namespace dialog_test;

namespace {

// A duct style of material "other..." with roughness 0.5 mm, metric.
const char kOther[] =
    "  4,\"Other\",  5,  10.00,   1.00,   4.00,   0.50,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
// The same in inch units (roughness in the record in inches).
const char kOtherInch[] =
    "  5,\"Other inch\",  5,  10.00,   1.00,   4.00,   0.02,101.32500,  20.00, 0.00, 0, 0, 0, 1, 0, 0";

} // namespace

TEST_F(DialogTest, AVelocityIsStoredAsTheUserTypesIt)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    d.DVV->setFocus();
    d.DVV->selectAll();
    QTest::keyClick(d.DVV, Qt::Key_Delete);
    std::vector<double> stored;
    for (char c : std::string("12.5")) {
        QTest::keyClicks(d.DVV, QString(QChar(c)));
        stored.push_back(d.DuctMaxVelocities[0]);
    }
    EXPECT_EQ(stored, (std::vector<double>{1, 12, 12, 12.5}));
    stored.clear();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(d.DVV, Qt::Key_Backspace);
        stored.push_back(d.DuctMaxVelocities[0]);
    }
    EXPECT_EQ(stored, (std::vector<double>{12, 12, 1, 1}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DialogTest, TextsThatAreNoNumberStoreNothing)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    const struct {
        const char *text;
        double stored;   // m/s; 10 = unchanged
    } cases[] = {
        {"abc", 10}, {"-", 10}, {"1e", 1}, {"1.2.3", 1.2}, {"1,000", 1}, {" 7 ", 7}, {"+7", 7}, {"-3", -3},
        {"0", 0},    {"2e1", 20},
    };
    for (const auto &c : cases) {
        d.DuctMaxVelocities[0] = 10;
        Type(d.DVV, c.text);
        EXPECT_DOUBLE_EQ(d.DuctMaxVelocities[0], c.stored) << c.text;
        EXPECT_EQ(d.DVV->Text(), c.text);
    }
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(DialogTest, ACommaLocaleTakesBothSeparators)
{
    venmora::widgets::SetSystemDecimalSeparatorForTests(",");
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    EXPECT_EQ(d.DVV->Text(), "10,0");
    Type(d.DVV, "1,5");
    EXPECT_DOUBLE_EQ(d.DuctMaxVelocities[0], 1.5);
    Type(d.DVV, "2.5");
    EXPECT_DOUBLE_EQ(d.DuctMaxVelocities[0], 2.5);
}

TEST_F(DialogTest, LimitsAreStoredInInternalUnits)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    const double ftPerMin = f.UnitFactors[venmora::FirstVelocityUnit + 2];
    Pick(d.CB_FV, 1);
    Type(d.DVV, "32.8084");
    EXPECT_NEAR(d.DuctMaxVelocities[0], 10, 1e-5);
    Pick(d.CB_FV, 2);
    Type(d.DVV, "1970");
    EXPECT_DOUBLE_EQ(d.DuctMaxVelocities[0], 1970 / ftPerMin);
    Pick(d.CB_LS, 0);   // Pa/m
    Type(d.DPP, "1");
    EXPECT_NEAR(d.DuctMaxLosses[0], 0.10197, 1e-5);
    Type(d.MASP, "4");
    EXPECT_EQ(d.DuctMaxAspects[0], 4);
    // Shown again rounded, kept exact.
    ClickGridRow(d, 1);
    ClickGridRow(d, 0);
    EXPECT_EQ(d.DVV->Text(), "1970");
    EXPECT_DOUBLE_EQ(d.DuctMaxVelocities[0], 1970 / ftPerMin);
}

TEST_F(DialogTest, OutletLimitsAreStoredAsTyped)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 1);
    Type(d.e_hkr, "75");
    Type(d.E_ASP, "10");
    EXPECT_EQ(d.DiffuserFreeAreas[0], 75);
    EXPECT_EQ(d.DiffuserMaxAspects[0], 10);
    Pick(d.CB_FV, 2);   // ft/m
    Type(d.e_hdv, "393.7");
    EXPECT_NEAR(d.DiffuserVelocities[0], 2.0, 1e-4);
    // The duct edits are hidden and never store.
    EXPECT_TRUE(d.DVV->isHidden() || !d.DVV->isVisible());
}

TEST_F(DialogTest, ABuiltInMaterialFixesTheRoughnessAndOtherLetsTheUserTypeIt)
{
    TForm1 &f = OpenWith({startup_test::kDuctStandard, kOther, kOtherInch});
    TDuctStyle &d = Dialog(f, 0);
    EXPECT_FALSE(d.EPU->isEnabled());
    // "other..." shown: its own roughness, typed in the edit.
    ClickGridRow(d, 1);
    EXPECT_TRUE(d.EPU->isEnabled());
    EXPECT_EQ(d.EPU->Text(), "0.500");
    EXPECT_EQ(d.DuctRoughnesses[1], 0.5);
    Type(d.EPU, "0.2");
    EXPECT_EQ(d.DuctRoughnesses[1], 0.2);
    // A built-in material picked: its table roughness, the edit disabled.
    Pick(d.ZLIST, 3);
    EXPECT_EQ(d.DuctMaterials[1], 3);
    EXPECT_EQ(d.DuctRoughnesses[1], 0.9);
    EXPECT_EQ(d.EPU->Text(), "0.900");
    EXPECT_FALSE(d.EPU->isEnabled());
    // "other..." picked by the user: roughness 0 to be typed.
    d.ZLIST->setFocus();
    QTest::keyClick(d.ZLIST, Qt::Key_End);
    EXPECT_EQ(d.DuctMaterials[1], 5);
    EXPECT_EQ(d.DuctRoughnesses[1], 0);
    EXPECT_EQ(d.EPU->Text(), "0.00");
    EXPECT_TRUE(d.EPU->isEnabled());
    // An inch style types its roughness in feet.
    ClickGridRow(d, 2);
    EXPECT_EQ(d.L_epu->Caption(), "Absolute Roughness[ft]");
    Type(d.EPU, "0.0005");
    EXPECT_NEAR(d.DuctRoughnesses[2], 0.1524, 1e-7);
}
