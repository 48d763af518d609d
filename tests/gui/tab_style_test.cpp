// Applying styles: unit conversions of the typed flow and size, the mended
// conversions (a value that would round to 0, a text that is no number), the
// captions and summary lines in metric and inch units, the air of a style.
#include "tab_fixture.h"

#include "units/number_text.h"

using namespace tab_test;

namespace {

const std::vector<std::string> kDuctStyles = {
    "  1,\"Metric\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0",
    "  2,\"Lps\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 2, 0, 0, 0, 0, 0",
    "  3,\"PerMin\",  2,  10.00,   0.10,   4.00,   0.15,101.32500,  20.00, 0.00, 1, 1, 0, 0, 0, 0",
    "  4,\"Inch\",  2,1968.50,   0.12,   4.00,   0.01, 14.69595,  68.00, 0.00, 4, 6, 2, 1, 3, 1",
    "  5,\"Warm\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  40.00, 0.00, 0, 0, 0, 0, 0, 0",
    "  6,\"Metric per min\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 1, 0, 0, 0, 0, 0",
};
const std::vector<std::string> kOutletStyles = {
    "  1,\"Grille\",  75.00,   2.00,  10.00, 0, 0, 0, 0",
    "  2,\"Lps grille\",  33.50,   2.00,  10.00, 2, 1, 1, 1",
    "  3,\"G33.5 lsec\",  33.50,   2.00,  10.00, 2, 0, 0, 0",
};

class StyleTest : public TabTest {
protected:
    TForm1 &OpenStyles()
    {
        return Open(Section("Venmora_Duct.cfg", kDuctStyles) + Section("Venmora_Defu.cfg", kOutletStyles));
    }
    void Duct(TForm1 &f, const std::string &name) { Choose(f.DuctStyleCB, IndexOf(f.DuctStyleCB, name)); }
    void Outlet(TForm1 &f, const std::string &name) { Choose(f.KiguStyleCB, IndexOf(f.KiguStyleCB, name)); }
};

} // namespace

TEST_F(StyleTest, TheFlowFollowsTheUnitOfTheNewStyle)
{
    TForm1 &f = OpenStyles();
    Type(f.Q1, "3600");
    Duct(f, "Lps");
    EXPECT_EQ(f.Q1->Text(), "1000");
    EXPECT_EQ(f.DuctStyleIndex, 1);
    EXPECT_GT(f.whl->Count(), 0);   // calculated again in the new unit
    Duct(f, "Metric");
    EXPECT_EQ(f.Q1->Text(), "3600");
    Type(f.Q1, "1000");
    Duct(f, "Inch");
    EXPECT_EQ(f.Q1->Text(), "589");
    Duct(f, "Metric");
    Type(f.Q1, "1000");
    Duct(f, "PerMin");
    EXPECT_EQ(f.Q1->Text(), "17");
    // A formula is not converted; the same unit leaves any text alone.
    Duct(f, "Metric");
    Type(f.Q1, "100+50");
    Duct(f, "Lps");
    EXPECT_EQ(DuctHistory()[1], "100+50");   // read as typed, in the new unit
    EXPECT_EQ(f.Q1->Text(), "150");
    Type(f.Q1, "1e3");
    Duct(f, "Lps");
    EXPECT_EQ(f.Q1->Text(), "1000");   // calculated: the value replaced the text
}

TEST_F(StyleTest, ASmallFlowThatWouldRoundToZeroKeepsThreeFigures)
{
    TForm1 &f = OpenStyles();
    Type(f.Q1, "20");
    Duct(f, "PerMin");
    EXPECT_EQ(f.Q1->Text(), "0.333");
    EXPECT_GT(f.whl->Count(), 0);   // the next calculation still has a flow
    Duct(f, "Metric");
    EXPECT_EQ(f.Q1->Text(), "20");
}

TEST_F(StyleTest, TypedSizesFollowTheLengthUnitOnlyInTypedSizeMode)
{
    TForm1 &f = OpenStyles();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ClickRow(f.whl, 5);   // 400x200
    Duct(f, "Inch");
    EXPECT_EQ(f.E_w->Text(), "");   // list mode: the list was computed again, the pick is gone
    Duct(f, "Metric");
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "600");
    Type(f.E_h, "300");
    Duct(f, "Inch");
    EXPECT_EQ(f.E_w->Text(), "24");
    EXPECT_EQ(f.E_h->Text(), "12");
    Duct(f, "Metric");
    EXPECT_EQ(f.E_w->Text(), "610");
    EXPECT_EQ(f.E_h->Text(), "305");
    EXPECT_FALSE(f.E_wv->Text().empty());   // ReCalc ran in the new units
    // An empty width: only the height is converted.
    Type(f.E_w, "");
    Duct(f, "Inch");
    EXPECT_EQ(f.E_w->Text(), "");
    EXPECT_EQ(f.E_h->Text(), "12");
}

TEST_F(StyleTest, AFlowThatIsNoNumberDoesNotLeaveTheStyleHalfApplied)
{
    TForm1 &f = OpenStyles();
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "600");
    Type(f.E_h, "300");
    Type(f.Q1, "10-2");   // characters of a number, yet no number
    Duct(f, "Inch");
    EXPECT_EQ(DuctHistory()[1], "10-2");   // not converted, read in the new unit
    EXPECT_EQ(f.E_w->Text(), "24");
    EXPECT_EQ(f.E_h->Text(), "12");
    EXPECT_EQ(f.L_sz->Caption(), "Size [in]:");
    EXPECT_EQ(f.CurLengthUnit, 1);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StyleTest, CaptionsAndSummaryLineInMetricAndInchUnits)
{
    TForm1 &f = OpenStyles();
    EXPECT_EQ(f.Select->Caption(), "configs: ρ=1.20kg/m³, ε=0.150mm, ⊿p=1.0Pa/m, v=10.0m/s");
    EXPECT_EQ(f.L_fl->Caption(), "&Flow Rate[m³/h]:");
    EXPECT_EQ(f.RBT1->Caption(), "Duct Size [mm]  ");
    EXPECT_EQ(f.L_dp->Caption(), "⊿Pr.[Pa/m]:");
    EXPECT_EQ(f.L_dy->Caption(), "D. P.[kPa]:");
    EXPECT_EQ(f.L_ap->width(), f.L_dy->width());
    EXPECT_EQ(f.L_sf->width(), f.L_dy->width());

    Duct(f, "Inch");
    const std::vector<std::pair<venmora::widgets::Label *, std::string>> inch = {
        {f.L_fl, "&Flow Rate[ft³/min]:"}, {f.L_sz, "Size [in]:"},       {f.L_dy, "D. P.[psi]:"},
        {f.L_dp, "⊿Pr.[inAq/100ft]:"},    {f.L_ve, "Velocity[ft/m]:"},   {f.L_sf, "STD.Flow[ft³/min]:"},
        {f.L_ed, "E. D. [in]:"},          {f.L_da, "Ve. E.D.[ft/m]:"},
    };
    for (const auto &[label, caption] : inch)
        EXPECT_EQ(label->Caption(), caption);
    EXPECT_EQ(f.RBT1->Caption(), "Duct Size [in]  ");
    EXPECT_EQ(f.Select->Caption(), "configs: ρ=0.0752lb/ft³, ε=0.000833ft, ⊿p=0.12inAq/100ft, v=1970ft/m");
    EXPECT_EQ(f.L_ap->width(), f.L_sf->width());
}

TEST_F(StyleTest, TheDensityOfTheSummaryFollowsTheAirOfTheStyle)
{
    TForm1 &f = OpenStyles();
    EXPECT_NEAR(f.Density, 1.2047858, 1e-6);
    Duct(f, "Warm");
    EXPECT_EQ(f.Select->Caption().rfind("configs: ρ=1.13kg/m³,", 0), 0u) << f.Select->Caption();
}

TEST_F(StyleTest, AStyleWhoseAirCannotBeWorksNothingOut)
{
    const std::string hot =
        "  7,\"Hot\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 120.00,100.00, 0, 0, 0, 0, 0, 0";
    std::vector<std::string> styles = kDuctStyles;
    styles.push_back(hot);
    TForm1 &f = Open(Section("Venmora_Duct.cfg", styles));
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "400");
    Type(f.E_h, "200");
    ASSERT_EQ(f.E_aq->Text(), "1280");
    const double density = f.Density;
    startup_test::ModalCloser closer;
    Duct(f, "Hot");
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1150)}));
    EXPECT_EQ(closer.Closed(), 1);
    // The previous values are gone, and none is worked with the old air.
    for (const venmora::widgets::Edit *e : {f.E_as, f.E_ap, f.E_aq, f.E_fai, f.M_wv, f.E_wv, f.E_dp})
        EXPECT_TRUE(e->Text().empty()) << e->objectName().toStdString();
    EXPECT_EQ(f.Density, density);
}

TEST_F(StyleTest, OutletStyleLimitsCaptionsSummaryAndConversions)
{
    TForm1 &f = OpenStyles();
    EXPECT_EQ(f.Select2->Caption(), "configs: FreeArea -  75 %, Velocity - 2.00 m/s");
    EXPECT_EQ(f.L_sz2->Caption(), "Size[mm]:");
    EXPECT_EQ(f.l_hm->Caption(), "N. Area[m²]:");
    EXPECT_EQ(f.l_hm->width(), f.l_ym->width());
    EXPECT_EQ(f.L_fa->width(), f.L_sf2->width());
    f.PC_1->SetActivePage(f.TS_2);
    Type(f.Q3, "3600");
    Outlet(f, "Lps grille");
    EXPECT_DOUBLE_EQ(f.DiffuserFreeRatio, 0.335);
    EXPECT_EQ(f.Select2->Caption(), "configs: FreeArea -  33 %, Velocity - 2.00 ft/s");
    EXPECT_EQ(f.Q3->Text(), "1000");
    EXPECT_EQ(f.L_sz2->Caption(), "Size[in]:");
    EXPECT_EQ(f.l_ym->Caption(), "E. Area[in²]:");
    EXPECT_GT(f.hsbox->Count(), 0);
    // Typed-size mode converts the size; a formula flow stays.
    QTest::mouseClick(f.bRB2, Qt::LeftButton);
    Type(f.bE_w, "24");
    Type(f.bE_h, "12");
    Type(f.Q3, "500+500");
    Outlet(f, "Grille");
    EXPECT_EQ(OutletHistory()[1], "500+500");
    EXPECT_EQ(f.Q3->Text(), "1000");          // typed-size mode: the properties computed again
    EXPECT_FALSE(f.hsv->Text().empty());
    EXPECT_EQ(f.bE_w->Text(), "610");
    EXPECT_EQ(f.bE_h->Text(), "305");
    EXPECT_TRUE(boxes_.empty());
}

// Typed-size mode without a flow: ReCalc has nothing to work on, yet the
// standard flow and free area of the typed size were shown in the previous
// style's units. Every value shown must belong to the new style.
TEST_F(StyleTest, TypedSizeValuesWithoutAFlowFollowTheNewStyle)
{
    TForm1 &f = OpenStyles();
    f.PC_1->SetActivePage(f.TS_2);
    QTest::mouseClick(f.bRB2, Qt::LeftButton);
    Type(f.bE_w, "600");
    Type(f.bE_h, "300");
    EXPECT_EQ(f.hsk->Text(), "75");
    EXPECT_EQ(f.haq->Text(), "972");
    Outlet(f, "G33.5 lsec");
    EXPECT_EQ(f.L_sf2->Caption(), "STD.Flow[ℓ/sec]:");
    EXPECT_EQ(f.hsk->Text(), "34");
    EXPECT_EQ(f.haq->Text(), "121");
    EXPECT_TRUE(f.hsv->Text().empty());
    // A size that cannot be worked leaves nothing of the previous style.
    Type(f.bE_w, "");
    Outlet(f, "Grille");
    EXPECT_TRUE(f.hsk->Text().empty());
    EXPECT_TRUE(f.haq->Text().empty());

    f.PC_1->SetActivePage(f.TS_1);
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "400");
    Type(f.E_h, "200");
    EXPECT_EQ(f.E_aq->Text(), "1280");
    Duct(f, "Metric per min");
    EXPECT_EQ(f.E_aq->Text(), "21.3");
    EXPECT_EQ(f.E_as->Text(), "2.00");
    EXPECT_TRUE(f.E_wv->Text().empty());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StyleTest, ASummaryFormatThatDoesNotFitItsValuesFallsBackToTheBuiltInText)
{
    // A language module whose summary formats carry foreign or missing
    // specifiers: the built-in English formats are used instead.
    WriteProgramFile("venmora.JPN", "1089=JPN\n1096=Venmora_Duct.cfg\n1104=Venmora_Defu.cfg\n"
                                    "1107=%n %s %s\n1114=%s %d %s\n");
    WriteSettings(Section("Venmora_Duct.cfg", kDuctStyles) + Section("Venmora_Defu.cfg", kOutletStyles), 1);
    TForm1 &f = Start();
    EXPECT_EQ(venmora::LoadStr(1089), "JPN");
    EXPECT_EQ(f.Select->Caption(), "configs: ρ=1.20kg/m³, ε=0.150mm, ⊿p=1.0Pa/m, v=10.0m/s");
    EXPECT_EQ(f.Select2->Caption(), "configs: FreeArea -  75 %, Velocity - 2.00 m/s");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StyleTest, EnteringATabColoursItsResultBoxesOnceUnderAnActiveSkin)
{
    TForm1 &f = OpenStyles();
    f.SKM->Active = true;
    f.SKM->GlobalColor = QColor(10, 20, 30);
    f.DuctTabColoured = false;
    f.PC_1->SetActivePage(f.TS_2);
    f.Q3->setFocus();
    EXPECT_EQ(f.ActiveTab, 1);
    EXPECT_EQ(f.SKM->HueOffset, 30);
    EXPECT_TRUE(f.DiffuserTabColoured);
    // The outlet tab shows the skin turned by its hue offset of 30 degrees.
    EXPECT_EQ(f.hsk->palette().color(QPalette::Base), QColor(10, 10, 30));
    f.PC_1->SetActivePage(f.TS_1);
    f.Q1->setFocus();
    EXPECT_EQ(f.ActiveTab, 0);
    EXPECT_EQ(f.SKM->HueOffset, 0);
    EXPECT_TRUE(f.DuctTabColoured);
    EXPECT_EQ(f.M_wv->palette().color(QPalette::Base), QColor(10, 20, 30));
    // A second entry under the same skin colours nothing again.
    f.M_wv->SetColor(Qt::white);
    f.Q3->setFocus();
    f.Q1->setFocus();
    EXPECT_EQ(f.M_wv->palette().color(QPalette::Base), QColor(Qt::white));
}
