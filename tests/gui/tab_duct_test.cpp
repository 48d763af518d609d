// Duct tab: Calc with numbers and formulas, a rejected flow, picks from the
// candidate list, the typed size and its shape toggle, the idle tab without
// styles, and a style whose air could never be computed.
#include "tab_fixture.h"

#include "app/message_format.h"

#include <QCoreApplication>

using namespace tab_test;

namespace {
const std::vector<std::string> k1200 = {"295φ", "300φ", "300x300", "300x250", "350x250", "400x200",
                                        "450x200", "500x200", "550x150", "600x150"};
}

TEST_F(TabTest, EnterOnAFormulaShowsTheValueAndRecordsBothTexts)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000+200");
    Enter(f.Q1);
    EXPECT_EQ(f.Q1->Text(), "1200");
    EXPECT_EQ(DuctHistory(), (StringList{"1200", "1000+200"}));
    EXPECT_EQ(f.DuctHistoryPos, 0);
    EXPECT_EQ(f.DuctFlowText, "1000+200");
    EXPECT_FALSE(Items(f.whl).empty());
    EXPECT_EQ(f.whl->Count(), f.aplst->Count());
    // The same value again adds nothing.
    Enter(f.Q1);
    EXPECT_EQ(DuctHistory(), (StringList{"1200", "1000+200"}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(TabTest, ARejectedFormulaListsNothingSaysNothingRecordsNothing)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ASSERT_EQ(f.whl->Count(), 10);
    ClickRow(f.whl, 3);
    ASSERT_FALSE(f.E_wv->Text().empty());
    // Longer than the evaluator reads.
    std::string tooLong;
    while (tooLong.size() < 300)
        tooLong += "1+";
    tooLong += "1";
    f.Q1->SetText(tooLong);
    Enter(f.Q1);
    EXPECT_EQ(f.Q1->Text(), tooLong);
    EXPECT_EQ(f.whl->Count(), 0);
    EXPECT_EQ(f.dvlst->Count(), 0);
    EXPECT_TRUE(f.E_w->Text().empty());
    EXPECT_TRUE(f.E_wv->Text().empty());
    EXPECT_EQ(DuctHistory(), (StringList{"1000"}));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(TabTest, PickingARectangleAndARoundRow)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ASSERT_EQ(f.whl->ItemText(5), "400x200");
    ClickRow(f.whl, 5);
    EXPECT_EQ(f.E_w->Text(), "400");
    EXPECT_EQ(f.E_h->Text(), "200");
    EXPECT_FALSE(f.E_h->isHidden());
    EXPECT_EQ(f.Bn_x->Caption(), "x");
    EXPECT_EQ(Clipboard(), "400x200");
    EXPECT_EQ(f.DuctSizeText, "400x200");
    EXPECT_EQ(f.E_as->Text(), "2.00");
    EXPECT_EQ(f.E_wv->Text(), f.dvlst->ItemText(5));
    EXPECT_EQ(f.E_dp->Text(), f.dplst->ItemText(5));
    EXPECT_EQ(f.E_ap->Text(), f.aplst->ItemText(5));
    EXPECT_EQ(f.E_aq->Text(), "1280");   // 1279 m³/h to three figures
    EXPECT_EQ(f.E_fai->Text(), "305");
    EXPECT_FALSE(f.M_wv->Text().empty());

    ClickRow(f.whl, 0);
    EXPECT_EQ(f.E_w->Text(), "276");
    EXPECT_TRUE(f.E_h->isHidden());
    EXPECT_EQ(f.E_h->Text(), "200");   // kept, only hidden
    EXPECT_EQ(f.Bn_x->Caption(), "φ");
    EXPECT_EQ(Clipboard(), "276φ");
    EXPECT_EQ(f.E_as->Text(), "1.00");
    EXPECT_EQ(f.E_fai->Text(), "276");

    // The size label copies the size; a double click on a round size swaps nothing.
    SetClipboard("");
    QTest::mouseDClick(f.L_sz, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "276φ");
    EXPECT_EQ(f.E_w->Text(), "276");
}

TEST_F(TabTest, DraggingPicksEachRowPassedAndASwapCopiesTheSwappedSize)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    QCoreApplication::processEvents();
    const QPoint a = f.whl->visualItemRect(f.whl->item(3)).center();
    const QPoint b = f.whl->visualItemRect(f.whl->item(4)).center();
    // The right button picks nothing, neither by its press nor by a drag.
    QTest::mousePress(f.whl->viewport(), Qt::RightButton, {}, a);
    QMouseEvent rightMove(QEvent::MouseMove, b, f.whl->viewport()->mapToGlobal(b), Qt::NoButton, Qt::RightButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(f.whl->viewport(), &rightMove);
    QTest::mouseRelease(f.whl->viewport(), Qt::RightButton, {}, b);
    EXPECT_TRUE(f.E_w->Text().empty());
    EXPECT_TRUE(f.DuctSizeText.empty());
    QTest::mousePress(f.whl->viewport(), Qt::LeftButton, {}, a);
    EXPECT_EQ(f.E_w->Text(), "300");
    QMouseEvent move(QEvent::MouseMove, b, f.whl->viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(f.whl->viewport(), &move);
    QTest::mouseRelease(f.whl->viewport(), Qt::LeftButton, {}, b);
    EXPECT_EQ(f.DuctSizeText, "350x200");
    EXPECT_EQ(Clipboard(), "350x200");

    QTest::mouseDClick(f.L_sz, Qt::LeftButton);
    EXPECT_EQ(f.E_w->Text(), "200");
    EXPECT_EQ(f.E_h->Text(), "350");
    EXPECT_EQ(Clipboard(), "200x350");
}

TEST_F(TabTest, TypedSizeWithAZeroHeightBecomesRoundAndBack)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000");
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    ASSERT_TRUE(f.DuctSizeMode);
    EXPECT_FALSE(f.RBT1->Checked());
    EXPECT_FALSE(f.SP1->isEnabled());
    EXPECT_FALSE(f.E_w->isReadOnly());
    Type(f.E_w, "400");
    Type(f.E_h, "0");
    Enter(f.E_h);
    EXPECT_EQ(f.Bn_x->Caption(), "φ");
    EXPECT_TRUE(f.E_h->isHidden());
    EXPECT_EQ(f.E_h->Text(), "0");
    EXPECT_EQ(f.E_wv->Text(), "2.21");   // 1000 m³/h through 400 mm round
    EXPECT_EQ(f.DuctSizeText, "400φ");
    EXPECT_TRUE(f.E_w->hasFocus());
    EXPECT_EQ(DuctHistory(), (StringList{"1000"}));

    QTest::mouseClick(f.Bn_x, Qt::LeftButton);
    EXPECT_EQ(f.Bn_x->Caption(), "x");
    EXPECT_FALSE(f.E_h->isHidden());
    EXPECT_EQ(f.E_h->Text(), "400");
    EXPECT_EQ(f.DuctSizeText, "400x400");
    EXPECT_EQ(f.E_as->Text(), "1.00");

    // A decimal height is no switch to round: ReCalc, focus back in the height.
    Type(f.E_h, "250.5");
    Enter(f.E_h);
    EXPECT_EQ(f.Bn_x->Caption(), "x");
    EXPECT_TRUE(f.E_h->hasFocus());
    EXPECT_EQ(f.DuctSizeText, "400x251");
}

TEST_F(TabTest, ModeSwitchesAndInputsThatComputeNothing)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ClickRow(f.whl, 5);
    // The shape toggle is idle in list mode.
    QTest::mouseClick(f.Bn_x, Qt::LeftButton);
    EXPECT_EQ(f.Bn_x->Caption(), "x");
    EXPECT_FALSE(f.E_h->isHidden());
    EXPECT_EQ(f.DuctSizeText, "400x200");

    // Back to list mode with a flow of 0 or a formula: nothing is computed and
    // Calc waits for the next edit of the flow.
    for (const char *flow : {"0", "2*3"}) {
        QTest::mouseClick(f.RBT2, Qt::LeftButton);
        Type(f.Q1, flow);
        QTest::mouseClick(f.RBT1, Qt::LeftButton);
        EXPECT_TRUE(f.RBT1->Checked()) << flow;
        EXPECT_FALSE(f.SP1->isEnabled()) << flow;
        EXPECT_EQ(f.whl->Count(), 0) << flow;
        EXPECT_EQ(f.Q1->Text(), flow);
    }
    EXPECT_EQ(DuctHistory(), (StringList{"1000"}));
    Type(f.Q1, "1");
    EXPECT_TRUE(f.SP1->isEnabled());

    // A deleted width empties the results and leaves ReCalc on; ReCalc then
    // reads and records the flow but fills no property.
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.Q1, "1000.0");
    Type(f.E_w, "400");
    Type(f.E_h, "200");
    ASSERT_TRUE(f.SP2->isEnabled());
    ASSERT_FALSE(f.E_aq->Text().empty());
    Type(f.E_w, "");
    EXPECT_TRUE(f.E_aq->Text().empty());
    EXPECT_TRUE(f.SP2->isEnabled());
    QTest::mouseClick(f.SP2, Qt::LeftButton);
    EXPECT_EQ(f.Q1->Text(), "1000");
    EXPECT_EQ(DuctHistory(), (StringList{"1000", "1000.0", "1000"}));
    EXPECT_TRUE(f.E_wv->Text().empty());

    // Enter on a height that is no whole zero keeps the rectangle.
    Type(f.E_w, "400");
    for (const char *height : {"0.0", ""}) {
        Type(f.E_h, height);
        Enter(f.E_h);
        EXPECT_EQ(f.Bn_x->Caption(), "x") << height;
        EXPECT_FALSE(f.E_h->isHidden()) << height;
        EXPECT_TRUE(f.E_h->hasFocus()) << height;
    }
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(TabTest, TypedSizeModeKeepsTheSizeWhenTheFlowChangesAndAFormulaDisablesReCalc)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ClickRow(f.whl, 5);
    // A click in the width box switches to typed-size mode with the pick kept.
    QTest::mouseClick(f.E_w, Qt::LeftButton);
    EXPECT_TRUE(f.RBT2->Checked());
    EXPECT_EQ(f.E_w->Text(), "400");
    EXPECT_EQ(f.whl->Count(), 0);
    EXPECT_TRUE(f.SP2->isEnabled());
    EXPECT_TRUE(f.Q1->hasFocus());
    Type(f.Q1, "500*2");
    EXPECT_FALSE(f.SP2->isEnabled());
    EXPECT_EQ(f.E_w->Text(), "400");
    EXPECT_TRUE(f.E_wv->Text().empty());
    Enter(f.Q1);   // nothing: ReCalc is off for a formula, Calc in the other mode
    EXPECT_EQ(f.Q1->Text(), "500*2");
    EXPECT_TRUE(DuctHistory().size() == 1);
    // Back to list mode by a click on the (empty) list: the list comes back
    // only for a number.
    Type(f.Q1, "1200");
    QTest::mouseClick(f.whl->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(f.RBT1->Checked());
    EXPECT_FALSE(f.DuctSizeMode);
    EXPECT_TRUE(f.E_w->isReadOnly());
    EXPECT_EQ(Items(f.whl), k1200);
}

TEST_F(TabTest, BlanksOnlyLetEnterThrough)
{
    TForm1 &f = Open();
    Type(f.Q1, "   ");
    Enter(f.Q1);
    EXPECT_EQ(f.Q1->Text(), "   ");
    EXPECT_TRUE(DuctHistory().empty());
}

TEST_F(TabTest, ACommaLocaleReadsAndShowsItsOwnSeparator)
{
    venmora::widgets::SetSystemDecimalSeparatorForTests(",");
    TForm1 &f = Open();
    Type(f.Q1, "1,5*2");
    Enter(f.Q1);
    EXPECT_EQ(f.Q1->Text(), "3");
    EXPECT_EQ(DuctHistory(), (StringList{"3", "1.5*2"}));
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ClickRow(f.whl, 0);
    EXPECT_EQ(f.E_wv->Text(), "4,64");
    // Entries are kept with a point and shown with the comma.
    QTest::keyClick(f.Q1, Qt::Key_PageUp);
    EXPECT_EQ(f.Q1->Text(), "1,5*2");
    // The size label's swap copies the sizes as the boxes show them.
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ClickRow(f.whl, 5);   // a rectangle
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "12,5");
    Type(f.E_h, "30");
    QTest::mouseDClick(f.L_sz, Qt::LeftButton);
    EXPECT_EQ(f.E_w->Text(), "30");
    EXPECT_EQ(f.E_h->Text(), "12,5");
    EXPECT_EQ(Clipboard(), "30x12,5");
}

TEST_F(TabTest, WithoutAnyStyleTheCalculationsStayIdle)
{
    for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Duct_default_jp.cfg",
                             "Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"})
        QFile::remove(QString::fromStdString(prog_ + "/" + name));
    TForm1 &f = Open();
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1101), Str(1106)}));
    Type(f.Q1, "1000");
    EXPECT_FALSE(f.SP1->isEnabled());
    Enter(f.Q1);
    EXPECT_EQ(f.whl->Count(), 0);
    QTest::mouseClick(f.RBT2, Qt::LeftButton);
    Type(f.E_w, "400");
    EXPECT_FALSE(f.SP2->isEnabled());
    Enter(f.E_w);
    EXPECT_TRUE(f.E_wv->Text().empty());
    // Back to list mode: the flow is read and recorded, no engine runs.
    QTest::mouseClick(f.RBT1, Qt::LeftButton);
    EXPECT_TRUE(f.RBT1->Checked());
    EXPECT_FALSE(f.SP1->isEnabled());
    EXPECT_EQ(DuctHistory(), (StringList{"1000"}));
    EXPECT_EQ(f.whl->Count(), 0);
    f.PC_1->SetActivePage(f.TS_2);
    Type(f.Q3, "1000");
    EXPECT_FALSE(f.HSCal->isEnabled());
    Enter(f.Q3);
    EXPECT_EQ(f.hsbox->Count(), 0);
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(TabTest, AStyleWhoseAirWasNeverUsableAsksAgainInsteadOfListingNothing)
{
    const std::string hot =
        "  1,\"Hot\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 120.00,100.00, 0, 0, 0, 0, 0, 0";
    startup_test::ModalCloser closer;
    TForm1 &f = Open(Section("Venmora_Duct.cfg", {hot}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1150)}));
    EXPECT_EQ(closer.Closed(), 1);   // the settings dialog opened for the correction
    EXPECT_EQ(f.Density, 0.0);
    boxes_.clear();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1150)}));
    EXPECT_EQ(boxes_[0].caption, Str(1094));
    EXPECT_EQ(f.whl->Count(), 0);
}

TEST_F(TabTest, AZeroLimitIsReportedByTheSelection)
{
    const std::string zero =
        "  1,\"Zero\",  2,   0.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
    TForm1 &f = Open(Section("Venmora_Duct.cfg", {zero}));
    Type(f.Q1, "1000");
    Enter(f.Q1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{Str(1093)}));
    EXPECT_EQ(f.whl->Count(), 0);
}

TEST_F(TabTest, ValueLabelsAndResultBoxesCopyTheirValues)
{
    TForm1 &f = Open();
    Type(f.Q1, "1000");
    Enter(f.Q1);
    ClickRow(f.whl, 5);
    QTest::mouseClick(f.L_ve, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), f.E_wv->Text());
    EXPECT_TRUE(f.E_wv->hasFocus());
    EXPECT_EQ(f.E_wv->selectedText().toStdString(), f.E_wv->Text());
    QTest::mouseClick(f.E_fai, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "305");
    // Entering a result box while the list has rows selects its value.
    f.Q1->setFocus();
    f.E_dp->deselect();
    f.E_dp->setFocus();
    EXPECT_EQ(f.E_dp->selectedText().toStdString(), f.E_dp->Text());
    // Down and up arrows walk the result boxes in tab order.
    f.E_as->setFocus();
    QTest::keyClick(f.E_as, Qt::Key_Down);
    EXPECT_FALSE(f.E_as->hasFocus());
    QWidget *next = QApplication::focusWidget();
    QTest::keyClick(next, Qt::Key_Up);
    EXPECT_TRUE(f.E_as->hasFocus());
    // An empty label's value is copied as empty; an empty box leaves the clipboard.
    Type(f.Q1, "900");
    EXPECT_TRUE(f.E_w->Text().empty());   // list mode: the size goes with the flow
    EXPECT_TRUE(f.E_h->Text().empty());
    QTest::mouseClick(f.L_sf, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "");
    SetClipboard("kept");
    QTest::mouseClick(f.E_aq, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), "kept");
}

// An aspect limit far beyond any duct and a friction limit so tight that the
// rectangle run would go on for billions of widths: the list shows the rows
// up to the cap and a notice says it was cut. A limit of 100 lists a long
// run whole, without a word.
TEST_F(TabTest, ACutRectangleListIsAnnounced)
{
    const std::string absurd =
        "  1,\"Absurd\",  2,  10.00,   0.01,999999999.00,   0.15,101.32500,  20.00, 0.00, 0, 1, 0, 0, 0, 0";
    const std::string long100 =
        "  2,\"Long\",  2,  10.00,   1.00, 100.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
    TForm1 &f = Open(Section("Venmora_Duct.cfg", {absurd, long100}));
    Type(f.Q1, "10000000");
    Enter(f.Q1);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, venmora::FormatStr(1330, {100000}));
    EXPECT_NE(boxes_[0].text.find("100000"), std::string::npos);
    EXPECT_GT(f.whl->Count(), 100000);
    EXPECT_EQ(f.whl->Count(), f.aplst->Count());
    boxes_.clear();
    Choose(f.DuctStyleCB, 1);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_GT(f.whl->Count(), 2024);
    EXPECT_EQ(f.aslst->ItemText(f.aslst->Count() - 1).substr(0, 2), "99");
}

// In typed-size mode the candidate list is empty; a click on it goes back to
// list mode and fills the list for the flow, with no row picked or marked
// under the pointer, also when the hand trembles a little while the button
// is down. Both tabs.
TEST_F(TabTest, AClickOnTheEmptyListInTypedSizeModeMarksNoRow)
{
    TForm1 &f = Open();
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        f.PC_1->SetActivePage(tab == 0 ? f.TS_1 : f.TS_2);
        Edit *flow = tab == 0 ? f.Q1 : f.Q3;
        Edit *width = tab == 0 ? f.E_w : f.bE_w;
        ListBox *list = tab == 0 ? f.whl : f.hsbox;
        Type(flow, "1000");
        QTest::mouseClick(tab == 0 ? static_cast<QWidget *>(f.RBT2) : f.bRB2, Qt::LeftButton);
        Type(width, "400");
        ASSERT_EQ(list->Count(), 0);
        SetClipboard("before");
        const QPoint at(6, 6), moved(8, 7);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QMouseEvent tremble(QEvent::MouseMove, QPointF(moved), list->viewport()->mapToGlobal(QPointF(moved)),
                            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &tremble);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, moved);
        EXPECT_TRUE((tab == 0 ? f.RBT1 : f.bRB1)->Checked());
        ASSERT_GT(list->Count(), 0);
        EXPECT_EQ(list->ItemIndex(), -1);
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_EQ(Clipboard(), "before");
    }
}
