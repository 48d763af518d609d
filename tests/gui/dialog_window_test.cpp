// The settings dialog as a window: its layout for the screen and the chosen
// font size, the drop-down widths, Help, and a whole modal opening from the
// tab's settings button through Apply.
#include "dialog_fixture.h"

#include "dialogs/dialog_layout.h"
#include "ui/tab_support.h"

#include <QScreen>

using namespace dialog_test;

TEST_F(DialogTest, TheLayoutFollowsTheScreenAndTheFontSizeChosen)
{
    TForm1 &f = OpenWith();
    // Set before the dialog is built, which takes its font size from the main window at that
    // moment.
    f.FontSize = 12;
    TDuctStyle &d = Dialog(f, 0);
    // Read from the dialog's own screen, so that the expected sizes hold at whatever resolution
    // the test runs.
    const int ppi = static_cast<int>(d.screen()->logicalDotsPerInch());
    EXPECT_EQ(d.width(), venmora::dialogs::ScaleDesign(621, ppi, 12));
    EXPECT_EQ(d.height(), venmora::dialogs::ScaleDesign(352, ppi, 12));
    const int bh = venmora::dialogs::ScaleDesign(23, ppi, 12);
    EXPECT_EQ(d.NewBTN->geometry(), QRect(3, bh, d.NewBTN->width(), bh));
    EXPECT_EQ(d.Set_Btn->height(), bh);
    EXPECT_EQ(d.h_area->geometry(), d.d_area->geometry());
    EXPECT_EQ(d.StyleG->width() + d.d_area->width() + 2, d.width());
    // The grid's buttons after a second pass take the grid's own width.
    const int gridWidth = d.SGN->width();
    // Calls the handler directly, as if the window had moved from a 96 to a 144 dpi monitor. The
    // grid must not grow by that ratio; its three buttons share its width less 6 pixels, so a 306
    // pixel grid would give buttons of 100.
    d.FormAfterMonitorDpiChanged(&d, 96, 144);
    EXPECT_EQ(d.NewBTN->width(), (gridWidth - 6) / 3);
    EXPECT_EQ(d.SGN->width(), gridWidth);
}

TEST_F(DialogTest, ListsWithLongItemsDropDownAsWideAsTheirWidestItem)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    // The handler is called without opening the list, since only the width it sets matters. At
    // least 4 pixels must remain beyond the widest text in the list's own font.
    d.ZLISTDropDown(d.ZLIST);
    const QFontMetrics fm(d.ZLIST->font());
    int widest = 0;
    for (const std::string &name : f.MaterialNames)
        widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(name)));
    EXPECT_GE(d.ZLIST->DroppedWidth(), widest + 4);
    d.ZLISTDropDown(d.CB_LAG);
    EXPECT_GT(d.CB_LAG->DroppedWidth(), 4);
}

TEST_F(DialogTest, HelpOpensTheHelpFileAndTheDialogStays)
{
    std::vector<std::string> opened;
    // The opener records the path instead of starting a program. It holds a reference to the local
    // `opened`, so it has to be removed before the test ends.
    venmora::ui::SetDesktopOpenerForTests([&](const std::string &path) { opened.push_back(path); });
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    Click(d.BtnHelp);
    venmora::ui::SetDesktopOpenerForTests(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{prog_ + "/Vnmra_Help_en.html"}));
    EXPECT_TRUE(d.isVisible());
}

TEST_F(DialogTest, TheSettingsButtonOpensTheDialogModallyAndApplyClosesIt)
{
    TForm1 &f = OpenWith();
    Type(f.Q1, "1000");
    bool seen = false;
    QTimer timer;
    // The click on Set_Button1 does not return until the modal dialog closes, so the dialog has to
    // be driven from a timer that its event loop keeps running. Ticks before the dialog is up do
    // nothing.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *d = dynamic_cast<TDuctStyle *>(QApplication::activeModalWidget());
        if (!d || seen)
            return;
        // Set before the clicks, so that a tick arriving during them cannot start the sequence
        // again.
        seen = true;
        EXPECT_EQ(d->SelIndex, 0);
        ClickGridRow(*d, 1);
        Click(d->Set_Btn);
    });
    timer.start(10);
    QTest::mouseClick(f.Set_Button1, Qt::LeftButton);
    timer.stop();
    ASSERT_TRUE(seen);
    EXPECT_EQ(DuctStyle, nullptr);
    EXPECT_EQ(f.DuctStyleIndex, 1);
    // The new style also converts the flow already typed: 1000 m³/h / 1.699 = 588.6 ft³/min, shown
    // as 589.
    EXPECT_EQ(f.Q1->Text(), "589");
}
