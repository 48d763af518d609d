// The style list: selection, UP and DN, renaming in the grid, New, Rename
// and Delete, and the name dialog with its duplicate test.
#include "dialog_fixture.h"
#include "waits.h"

using namespace dialog_test;

TEST_F(DialogTest, ChoosingARowShowsThatStyleAtOnce)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);
    EXPECT_EQ(d.SelIndex, 1);
    EXPECT_EQ(d.E_temp->Text(), "68.0");
    d.SGN->setFocus();
    QTest::keyClick(d.SGN, Qt::Key_Down);
    EXPECT_EQ(d.SelIndex, 2);
    EXPECT_EQ(d.DVV->Text(), "5.00");
    // Showing again stores nothing it rounded.
    EXPECT_EQ(d.DuctMaxVelocities, f.DuctMaxVelocities);
}

TEST_F(DialogTest, UpAndDownMoveTheWholeStyleWithItsName)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);   // Inch
    const venmora::DuctSelectionStyle inch = d.DuctAt(1), standard = d.DuctAt(0);
    const std::string shownVelocity = d.DVV->Text();
    Click(d.btnUP);
    EXPECT_EQ(GridNames(d), (std::vector<std::string>{"Inch", "Standard", "Quiet"}));
    EXPECT_EQ(d.SGN->Row(), 0);
    EXPECT_EQ(d.SelIndex, 0);
    EXPECT_EQ(d.DuctAt(0), inch);
    EXPECT_EQ(d.DuctAt(1), standard);
    EXPECT_EQ(d.DVV->Text(), shownVelocity);
    Click(d.btnUP);   // the first row: nothing
    EXPECT_EQ(d.DuctAt(0), inch);
    Click(d.btnDN);
    Click(d.btnDN);
    EXPECT_EQ(GridNames(d), (std::vector<std::string>{"Standard", "Quiet", "Inch"}));
    EXPECT_EQ(d.SelIndex, 2);
    Click(d.btnDN);   // the last row: nothing
    EXPECT_EQ(d.SelIndex, 2);
    EXPECT_EQ(d.DuctAt(2), inch);
    // Edits now reach the moved style.
    Type(d.DVV, "9");
    EXPECT_EQ(d.DuctMaxVelocities[2], 9 / f.UnitFactors[venmora::FirstVelocityUnit + 1]);
}

namespace {

// Types a new text into a cell of the grid and hands it over with Enter.
void EditCell(TDuctStyle &d, int row, const std::string &text)
{
    d.SGN->setFocus();
    d.SGN->SetRow(row);
    d.SGN->editItem(d.SGN->item(row, 0));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, d.SGN);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromStdString(text));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid hands the edited text over once the key has been handled.
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(DialogTest, TypingInACellRenamesThatStyleOnlyWithApostrophesForQuotes)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);
    const std::string velocity = d.DVV->Text();
    EditCell(d, 1, "My \"best\"");
    EXPECT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard", "My 'best'", "Quiet"}));
    EXPECT_EQ(d.SGN->Cell(1), "My 'best'");
    EXPECT_EQ(d.DVV->Text(), velocity);
    EXPECT_EQ(f.DuctStyleCB->ItemText(1), "Inch");   // until Apply
    // The same name twice is allowed.
    EditCell(d, 2, "Standard");
    EXPECT_EQ(d.DuctStyleNames, (std::vector<std::string>{"Standard", "My 'best'", "Standard"}));
    Click(d.Set_Btn);
    EXPECT_EQ(f.DuctStyleCB->Items(), (std::vector<std::string>{"Standard", "My 'best'", "Standard"}));
}

TEST_F(DialogTest, NewAsksForAFreeNameAndInsertsADefaultStyleAtTheSelection)
{
    TForm1 &f = OpenWith({std::string(startup_test::kDuctStandard), "  2,\"Style 1\",  2,  10.00,   1.00,   4.00,   "
                                                                    "0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0",
                          "  3,\"Style 3\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0"});
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 2);
    NameDialogAnswer answer(TypeName("Fresh"));
    Click(d.NewBTN);
    ASSERT_TRUE(answer.Done());
    EXPECT_EQ(answer.caption, "New Style Name");
    EXPECT_EQ(answer.preset, "Style 2");
    EXPECT_EQ(GridNames(d), (std::vector<std::string>{"Standard", "Style 1", "Fresh", "Style 3"}));
    EXPECT_EQ(d.SGN->Row(), 2);
    EXPECT_EQ(d.SelIndex, 2);
    EXPECT_EQ(d.DuctMaterials[2], 2);
    EXPECT_DOUBLE_EQ(d.DuctRoughnesses[2], 0.15);   // the table's, once shown
    EXPECT_EQ(d.ZLIST->ItemIndex(), 2);
    EXPECT_FALSE(d.EPU->isEnabled());
    EXPECT_EQ(d.DVV->Text(), "10.0");
    EXPECT_EQ(d.DPP->Text(), "1.00");   // 0.102 mmAq/m in Pa/m
    EXPECT_EQ(d.MASP->Text(), "4.0");
    EXPECT_EQ(d.E_pres->Text(), "101.325");
    EXPECT_EQ(d.E_temp->Text(), "20.0");
    EXPECT_EQ(d.E_humi->Text(), "0.00");
    for (const auto *units : {&d.DuctFlowUnits, &d.DuctLossUnits, &d.DuctTempUnits})
        EXPECT_EQ((*units)[2], 0);
    EXPECT_EQ(d.DuctTempUnits.size(), 4u);
}

TEST_F(DialogTest, ANewOutletStyleAndACancelledNew)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 1);
    ClickGridRow(d, 2);
    {
        NameDialogAnswer answer([](TDuctStyle2 &n) { QTest::mouseClick(n.Button2, Qt::LeftButton); });
        Click(d.NewBTN);
        ASSERT_TRUE(answer.Done());
    }
    EXPECT_EQ(d.DiffuserStyleNames.size(), 3u);
    EXPECT_EQ(d.SelIndex, 2);
    NameDialogAnswer answer(TypeName("Louvre"));
    Click(d.NewBTN);
    EXPECT_EQ(d.DiffuserStyleNames, (std::vector<std::string>{"Grille A", "Old form", "Louvre", "Slot"}));
    EXPECT_EQ(d.e_hkr->Text(), "75");
    EXPECT_EQ(d.e_hdv->Text(), "2.00");
    EXPECT_EQ(d.E_ASP->Text(), "10.0");
    EXPECT_EQ(d.CB_LS->ItemIndex(), 0);
    EXPECT_EQ(d.DiffuserAreaUnits.size(), 4u);
}

TEST_F(DialogTest, TheNameDialogRefusesANameTheKindAlreadyHasOnlyForANewStyle)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    bool stayedOpen = false;
    {
        NameDialogAnswer answer([&](TDuctStyle2 &n) {
            TypeName("Standard")(n);
            stayedOpen = n.isVisible();
        });
        Click(d.NewBTN);
        ASSERT_TRUE(answer.Done());
    }
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Style Name:\n  \"Standard\" has already been registered!");
    EXPECT_EQ(boxes_[0].caption, "Venmora - Warning");
    EXPECT_EQ(d.DuctStyleNames.size(), 3u);
    // Other case, a trailing blank, an outlet's name: all new.
    for (const char *name : {"standard", "Standard ", "Grille A"}) {
        NameDialogAnswer answer(TypeName(name));
        Click(d.NewBTN);
    }
    EXPECT_EQ(d.DuctStyleNames.size(), 6u);
    EXPECT_EQ(boxes_.size(), 1u);
    // A quote that makes the name a duplicate is refused too, and the edit
    // keeps the replaced text.
    d.DuctStyleNames[0] = "It's";
    std::string edited;
    {
        NameDialogAnswer answer([&](TDuctStyle2 &n) {
            TypeName("It\"s")(n);
            edited = n.name->Text();
        });
        Click(d.NewBTN);
    }
    EXPECT_EQ(edited, "It's");
    EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(DialogTest, RenameTakesAnyNameAndChangesOnlyTheName)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);
    Type(d.DVV, "12");
    const venmora::DuctSelectionStyle before = d.DuctAt(1);
    NameDialogAnswer answer([](TDuctStyle2 &n) {
        n.name->setFocus();
        n.name->selectAll();
        QTest::keyClicks(n.name, "Quiet \"x\"");
        QTest::keyClick(n.name, Qt::Key_Return);   // Enter is OK
    });
    Click(d.RenameBTN);
    ASSERT_TRUE(answer.Done());
    EXPECT_EQ(answer.caption, "Rename Style Name");
    EXPECT_EQ(answer.preset, "Inch");
    EXPECT_EQ(d.DuctStyleNames[1], "Quiet 'x'");
    EXPECT_EQ(d.SGN->Cell(1), "Quiet 'x'");
    venmora::DuctSelectionStyle renamed = d.DuctAt(1);
    renamed.StyleName = before.StyleName;
    EXPECT_EQ(renamed, before);
    EXPECT_EQ(d.DVV->Text(), "12");
    EXPECT_TRUE(boxes_.empty());
    // The name of another style is taken too.
    NameDialogAnswer again(TypeName("Quiet"));
    Click(d.RenameBTN);
    EXPECT_EQ(d.DuctStyleNames[1], "Quiet");
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DialogTest, DeleteAsksFirstAndNeverDeletesTheLastStyle)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    ClickGridRow(d, 1);
    answers_.push_back(MsgResult::No);
    Click(d.DelBTN);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Style Name:\n\n  \"Inch\"\n\n  delete this style?");
    EXPECT_EQ(boxes_[0].caption, "Venmora - Warning");
    EXPECT_EQ(d.DuctStyleNames.size(), 3u);
    // A middle row: the next style takes its place and is shown.
    Click(d.DelBTN);
    EXPECT_EQ(GridNames(d), (std::vector<std::string>{"Standard", "Quiet"}));
    EXPECT_EQ(d.SelIndex, 1);
    EXPECT_EQ(d.SGN->Row(), 1);
    EXPECT_EQ(d.DVV->Text(), "5.00");
    EXPECT_EQ(d.DuctTempUnits.size(), 2u);
    // The last row: the new last row is selected and shown.
    Click(d.DelBTN);
    EXPECT_EQ(GridNames(d), (std::vector<std::string>{"Standard"}));
    EXPECT_EQ(d.SelIndex, 0);
    EXPECT_EQ(d.SGN->Row(), 0);
    EXPECT_EQ(d.DVV->Text(), "10.0");
    // One left: refused.
    Click(d.DelBTN);
    EXPECT_EQ(boxes_.back().text, "Can not delete all Style.");
    EXPECT_EQ(boxes_.back().caption, "Venmora - Error");
    EXPECT_EQ(d.DuctStyleNames.size(), 1u);
}

TEST_F(DialogTest, NewInAnEmptyListMakesItsFirstStyleAndApplyHandsItOver)
{
    for (const char *name : {"Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"})
        QFile::remove(QString::fromStdString(prog_ + "/" + name));
    TForm1 &f = OpenWith(kDucts, {});
    TDuctStyle &d = Dialog(f, 1);
    // Nothing to rename, move or delete.
    Click(d.DelBTN);
    Click(d.btnUP);
    NameDialogAnswer answer(TypeName("First"));
    Click(d.NewBTN);
    EXPECT_EQ(d.DiffuserStyleNames, (std::vector<std::string>{"First"}));
    EXPECT_EQ(d.SelIndex, 0);
    EXPECT_EQ(d.SGN->Row(), 0);
    EXPECT_TRUE(d.h_area->isEnabled());
    EXPECT_EQ(d.e_hkr->Text(), "75");
    Click(d.Set_Btn);
    EXPECT_EQ(f.KiguStyleCB->Items(), (std::vector<std::string>{"First"}));
    EXPECT_EQ(f.DiffuserStyleIndex, 0);
    EXPECT_DOUBLE_EQ(f.DiffuserVelocity, 2.0);
}

// The name dialog opens with its proposal unselected, so a key typed adds to
// it, and Esc closes nothing: the dialog has no cancel button.
TEST_F(DialogTest, TheNameDialogKeepsItsProposalUnselectedAndIgnoresEsc)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    bool selected = true, focused = false, openAfterEsc = false;
    std::string typed;
    NameDialogAnswer answer([&](TDuctStyle2 &n) {
        // The dialog opens with the focus in the name, once the window
        // system has activated it (a moment later on a loaded machine).
        focused = gui_wait::Focused(n.name);
        selected = n.name->hasSelectedText();
        QTest::keyClick(n.name, Qt::Key_Escape);
        QTest::keyClick(&n, Qt::Key_Escape);
        openAfterEsc = n.isVisible();
        QTest::keyClicks(n.name, "x");
        typed = n.name->Text();
    });
    Click(d.NewBTN);
    ASSERT_TRUE(answer.Done());
    EXPECT_EQ(answer.preset, "Style 1");
    EXPECT_TRUE(focused);
    EXPECT_FALSE(selected);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(typed, "Style 1x");
    EXPECT_EQ(d.DuctStyleNames.size(), 3u);   // closed by the test: nothing added
}
