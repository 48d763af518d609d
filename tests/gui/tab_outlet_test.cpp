// Outlet tab: where it differs from the duct tab. Calc with a formula and
// with a signed value, Enter always consumed, the pick that copies the
// surface velocity, typed sizes with the shape toggle, the size label, the
// emptied width, and the tab's entry.
#include "tab_fixture.h"

using namespace tab_test;

namespace {
const std::string kGrille = "  1,\"Grille\",  75.00,   2.00,  10.00, 0, 0, 0, 0";
}

class OutletTest : public TabTest {
protected:
    TForm1 &OpenOutlet()
    {
        TForm1 &f = Open(Section("Venmora_Defu.cfg", {kGrille}));
        f.PC_1->SetActivePage(f.TS_2);
        f.Q3->setFocus();
        return f;
    }
};

TEST_F(OutletTest, AFormulaIsEvaluatedRecordedAndListed)
{
    TForm1 &f = OpenOutlet();
    EXPECT_EQ(f.ActiveTab, 1);   // the focus entered the tab
    Type(f.Q3, "600+400");
    Enter(f.Q3);
    EXPECT_EQ(f.Q3->Text(), "1000");
    EXPECT_EQ(OutletHistory(), (StringList{"1000", "600+400"}));
    const std::vector<std::string> items = Items(f.hsbox);
    ASSERT_EQ(items.size(), 23u);
    EXPECT_EQ(items[0], "500φ");
    EXPECT_EQ(items[1], "450x450");
    EXPECT_EQ(items[2], "500x400");
    EXPECT_EQ(items.back(), "1500x150");
    EXPECT_EQ(f.HSVV->ItemText(0), "1.89");
    EXPECT_EQ(f.hsy->Text(), "0.139");
    EXPECT_EQ(f.hsj->Text(), "0.185");
    EXPECT_EQ(f.hsk->Text(), "75");
    for (Edit *e : {f.hsv, f.haq, f.bE_w, f.bE_h})
        EXPECT_TRUE(e->Text().empty());
    EXPECT_TRUE(f.Q3->hasFocus());
}

TEST_F(OutletTest, ASignedValueIsRecordedButListsNothingAndEnterIsAlwaysConsumed)
{
    TForm1 &f = OpenOutlet();
    Type(f.Q3, "2-7");
    Enter(f.Q3);
    EXPECT_EQ(f.Q3->Text(), "-5");
    EXPECT_EQ(OutletHistory(), (StringList{"-5", "2-7"}));
    EXPECT_EQ(f.hsbox->Count(), 0);
    EXPECT_TRUE(boxes_.empty());
    Type(f.Q3, "");
    Enter(f.Q3);
    EXPECT_TRUE(f.Q3->hasFocus());
    EXPECT_EQ(OutletHistory().size(), 2u);
}

TEST_F(OutletTest, APickCopiesTheSurfaceVelocity)
{
    TForm1 &f = OpenOutlet();
    Type(f.Q3, "1000");
    Enter(f.Q3);
    ClickRow(f.hsbox, 0);
    EXPECT_EQ(f.bE_w->Text(), "500");
    EXPECT_TRUE(f.bE_h->isHidden());
    EXPECT_EQ(f.Bn_x2->Caption(), "φ");
    EXPECT_EQ(f.hsv->Text(), "1.89");
    EXPECT_EQ(f.haq->Text(), "1060");
    EXPECT_EQ(Clipboard(), "1.89");
    ClickRow(f.hsbox, 2);
    EXPECT_EQ(f.bE_w->Text(), "500");
    EXPECT_EQ(f.bE_h->Text(), "400");
    EXPECT_FALSE(f.bE_h->isHidden());
    EXPECT_EQ(f.Bn_x2->Caption(), "x");
    EXPECT_EQ(f.haq->Text(), "1080");
    EXPECT_EQ(Clipboard(), "1.85");
    // The size label builds the size from the boxes; the swap copies it with ".".
    QTest::mouseClick(f.L_sz2, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "500x400");
    QTest::mouseDClick(f.L_sz2, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "400x500");
    EXPECT_EQ(f.bE_w->Text(), "400");
    EXPECT_EQ(f.bE_h->Text(), "500");
}

TEST_F(OutletTest, TypedSizeModeHidesTheAreasAndComputesTheSurfaceVelocity)
{
    TForm1 &f = OpenOutlet();
    Type(f.Q3, "1000");
    QTest::mouseClick(f.bRB2, Qt::LeftButton);
    EXPECT_TRUE(f.DiffuserSizeMode);
    EXPECT_TRUE(f.hsj->isHidden());
    EXPECT_TRUE(f.l_ym->isHidden());
    EXPECT_FALSE(f.HSCal->isEnabled());
    Type(f.bE_w, "500");
    Type(f.bE_h, "400");
    EXPECT_EQ(f.haq->Text(), "1080");
    EXPECT_TRUE(f.BP2->isEnabled());
    Enter(f.bE_w);
    EXPECT_EQ(f.hsv->Text(), "1.85");
    EXPECT_TRUE(f.bE_w->hasFocus());
    // Height 0 and Enter: round entry of the same width.
    Type(f.bE_h, "0");
    Enter(f.bE_h);
    EXPECT_EQ(f.Bn_x2->Caption(), "φ");
    EXPECT_TRUE(f.bE_h->isHidden());
    EXPECT_EQ(f.hsv->Text(), "1.89");
    QTest::mouseClick(f.Bn_x2, Qt::LeftButton);
    EXPECT_EQ(f.bE_h->Text(), "500");
    EXPECT_EQ(f.Bn_x2->Caption(), "x");
    // A formula keeps the typed-size calculation off: Enter computes nothing.
    Type(f.Q3, "500*2");
    EXPECT_FALSE(f.BP2->isEnabled());
    Enter(f.Q3);
    EXPECT_EQ(f.Q3->Text(), "500*2");
    EXPECT_TRUE(f.hsv->Text().empty());
    EXPECT_EQ(OutletHistory(), (StringList{"1000"}));
    Type(f.Q3, "1000");
    // Back to list mode: the areas show, the list comes back for the flow.
    QTest::mouseClick(f.bRB1, Qt::LeftButton);
    EXPECT_FALSE(f.hsj->isHidden());
    EXPECT_EQ(f.hsbox->Count(), 23);
    EXPECT_EQ(f.hsbox->ItemIndex(), -1);
}

TEST_F(OutletTest, TheSwapCopiesWithAPointInACommaLocale)
{
    venmora::widgets::SetSystemDecimalSeparatorForTests(",");
    TForm1 &f = OpenOutlet();
    Type(f.Q3, "1000");
    QTest::mouseClick(f.bRB2, Qt::LeftButton);
    Type(f.bE_w, "12,5");
    Type(f.bE_h, "30");
    QTest::mouseDClick(f.L_sz2, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "30x12.5");
    EXPECT_EQ(f.bE_w->Text(), "30");
    EXPECT_EQ(f.bE_h->Text(), "12,5");
    // A click copies the boxes as they stand.
    QTest::mouseClick(f.L_sz2, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "30x12,5");
}

TEST_F(OutletTest, AnEmptiedWidthEndsReCalcQuietly)
{
    TForm1 &f = OpenOutlet();
    Type(f.Q3, "1000");
    QTest::mouseClick(f.bRB2, Qt::LeftButton);
    Type(f.bE_w, "500");
    Type(f.bE_h, "400");
    ASSERT_TRUE(f.BP2->isEnabled());
    Type(f.bE_w, "");
    EXPECT_TRUE(f.BP2->isEnabled());   // a size change never disables it
    EXPECT_TRUE(f.haq->Text().empty());
    QTest::mouseClick(f.BP2, Qt::LeftButton);
    EXPECT_TRUE(errors_.empty());
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(f.hsk->Text(), "75");
    EXPECT_TRUE(f.hsv->Text().empty());
}

TEST_F(OutletTest, AWidthOfDigitsAndPointsThatIsNoNumberRaisesTheConversionError)
{
    TForm1 &f = OpenOutlet();
    Type(f.Q3, "1000");
    QTest::mouseClick(f.bRB2, Qt::LeftButton);
    Type(f.bE_w, "500");
    Type(f.bE_h, "400");
    Type(f.bE_w, "1..2");
    QTest::mouseClick(f.BP2, Qt::LeftButton);
    EXPECT_EQ(errors_, (std::vector<std::string>{"'1..2' is not a valid floating point value."}));
}

TEST_F(OutletTest, ADragPicksAndAClickInTypedSizeModeReturnsToTheList)
{
    TForm1 &f = OpenOutlet();
    Type(f.Q3, "1000");
    Enter(f.Q3);
    ClickRow(f.hsbox, 1);
    QTest::mouseClick(f.bE_h, Qt::LeftButton);   // to typed-size mode, sizes kept
    EXPECT_TRUE(f.bRB2->Checked());
    EXPECT_EQ(f.bE_h->Text(), "450");
    EXPECT_EQ(f.hsbox->Count(), 0);
    QTest::mouseClick(f.hsbox->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.bRB1->Checked());
    EXPECT_EQ(f.hsbox->Count(), 23);
}
