// A saved duct style whose air cannot hold its humidity: message 1150 and
// the settings dialog during start-up, then the rest of the start-up.
#include "startup_fixture.h"

#include "app/startup.h"

using namespace startup_test;

namespace {

// 150 degrees C at 100 % relative humidity: the vapour pressure is far above
// the air pressure.
const char kDuctImpossible[] =
    "  1,\"Steam\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 150.00,100.00, 0, 0, 0, 0, 0, 0";

TEST_F(StartupTest, ImpossibleAirStateAtStartUp)
{
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctImpossible, kDuctStandard}) +
                  Section("Venmora_Defu.cfg", {kDefuGrille}));
    // The settings dialog is left without a change. While it is open the
    // duct styles and the materials are complete and the outlet styles are
    // not loaded yet.
    int outletsWhileOpen = -1;
    std::size_t materialsWhileOpen = 0, ductStylesWhileOpen = 0;
    ModalCloser closer([&](QWidget *) {
        if (Form1 && outletsWhileOpen < 0) {
            outletsWhileOpen = Form1->KiguStyleCB->Count();
            materialsWhileOpen = Form1->MaterialNames.size();
            ductStylesWhileOpen = Form1->DuctStyleNames.size();
        }
    });
    TForm1 &f = Start();
    EXPECT_EQ(outletsWhileOpen, 0);
    EXPECT_EQ(materialsWhileOpen, 6u);
    EXPECT_EQ(ductStylesWhileOpen, 2u);

    ASSERT_EQ(Texts(), std::vector<std::string>{Str(1150)});
    EXPECT_EQ(boxes_[0].caption, Str(1094));
    // The settings dialog opened for duct styles, before the window.
    EXPECT_GE(closer.Closed(), 1);
    EXPECT_EQ(f.ActiveTab, 0);
    EXPECT_FALSE(f.isVisible());
    // The saved style stays chosen, without an air state to calculate with.
    EXPECT_EQ(f.DuctStyleCB->ItemIndex(), 0);
    EXPECT_EQ(f.DuctStyleIndex, 0);
    EXPECT_EQ(f.Density, 0.0);
    EXPECT_EQ(f.Viscosity, 0.0);
    EXPECT_FALSE(venmora::startup::HasDuctAirState(f));
    // The outlet styles were loaded and applied after the dialog.
    EXPECT_EQ(f.KiguStyleCB->Count(), 1);
    EXPECT_EQ(f.KiguStyleCB->ItemIndex(), 0);
    EXPECT_NE(f.Select2->Caption(), "Select2");
    EXPECT_TRUE(errors_.empty());

    // A duct calculation without an air state says so again instead of
    // listing sizes computed with no air.
    boxes_.clear();
    f.Q1->SetText("1000");
    f.SP1Click(f.SP1);
    EXPECT_EQ(Texts(), std::vector<std::string>{Str(1150)});
    EXPECT_EQ(f.whl->Count(), 0);
}

TEST_F(StartupTest, PossibleAirStateGivesDensityAndViscosity)
{
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard}) + Section("Venmora_Defu.cfg", {kDefuGrille}));
    TForm1 &f = Start();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(venmora::startup::HasDuctAirState(f));
    EXPECT_NEAR(f.Density, 1.2, 0.01);
}

} // namespace
