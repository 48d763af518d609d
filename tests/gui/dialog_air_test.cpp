// The air state of a duct style: the temperature's accepted range with its
// message, the humidity limit that pressure and temperature allow, and the
// default buttons.
#include "dialog_fixture.h"
#include "waits.h"
#include "real_boxes.h"

using namespace dialog_test;

namespace {

// Types one character after another at the end of the edit.
void Append(venmora::widgets::Edit *e, const std::string &text)
{
    e->setFocus();
    e->end(false);
    for (char c : text)
        QTest::keyClicks(e, QString(QChar(c)));
}

// The edit takes the keyboard focus, as the user's click gives it. Under a
// window manager the dialog's activation can come a moment after Qt asked
// for it, or the manager can move the focus once more as it maps a window:
// the focus is waited for, so that the keys typed next count as typed.
bool TakeFocus(venmora::widgets::Edit *e)
{
    QWidget *window = e->window();
    if (!window->isActiveWindow())
        gui_wait::Activate(window);
    e->setFocus();
    return gui_wait::Focused(e);
}

void Clear(venmora::widgets::Edit *e)
{
    TakeFocus(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
}

} // namespace

TEST_F(DialogTest, ATemperatureOutOfRangeIsReportedAndSetToItsBound)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    Clear(d.E_temp);
    Append(d.E_temp, "40");
    EXPECT_EQ(d.DuctTemperatures[0], 40);
    EXPECT_TRUE(boxes_.empty());
    Append(d.E_temp, "0");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Temperature is between -100°C and 360°C.");
    EXPECT_EQ(boxes_[0].caption, "Venmora - Error");
    EXPECT_EQ(d.E_temp->Text(), "360");
    EXPECT_EQ(d.DuctTemperatures[0], 360);

    Clear(d.E_temp);
    Append(d.E_temp, "-15");
    EXPECT_EQ(d.DuctTemperatures[0], -15);
    Append(d.E_temp, "0");
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(d.E_temp->Text(), "-100");
    EXPECT_EQ(d.DuctTemperatures[0], -100);

    for (const char *kept : {"-100.05", "360.05"}) {
        Type(d.E_temp, kept);
        EXPECT_EQ(d.E_temp->Text(), kept);
    }
    EXPECT_EQ(boxes_.size(), 2u);
}

// With the real message box: the box gives the focus back to the edit, so
// the bound written after it is taken as typed, and the style holds exactly
// the bound after one message.
TEST_F(DialogTest, WithTheRealBoxATypedTemperatureOutOfRangeLeavesExactlyItsBound)
{
    struct Case {
        int style;
        const char *typed;
        const char *shown;
        double stored;
        const char *message;
    };
    const Case cases[] = {
        {0, "400", "360", 360, "Temperature is between -100°C and 360°C."},
        {0, "-150", "-100", -100, "Temperature is between -100°C and 360°C."},
        {1, "1000", "680", 360, "Temperature is between -148°F and 680°F."},
    };
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ClickGridRow(d, c.style);
        real_boxes::RealBoxes boxes;
        Clear(d.E_temp);
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            ASSERT_TRUE(TakeFocus(d.E_temp));
            QTest::keyClicks(d.E_temp, QString(ch));
        }
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].caption, "Venmora - Error");
        EXPECT_EQ(boxes.seen[0].text, c.message);
        EXPECT_EQ(d.E_temp->Text(), c.shown);
        EXPECT_DOUBLE_EQ(d.DuctTemperatures[c.style], c.stored);
        // The dialog is active again with the focus where it was.
        EXPECT_TRUE(gui_wait::Focused(d.E_temp));
    }
}

TEST_F(DialogTest, InFahrenheitTheBoundsAreNamedInFahrenheit)
{
    TForm1 &f = OpenWith();
    Choose(f.DuctStyleCB, 1);   // °F
    TDuctStyle &d = Dialog(f, 0);
    Clear(d.E_temp);
    Append(d.E_temp, "1000");
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Temperature is between -148°F and 680°F.");
    EXPECT_EQ(d.E_temp->Text(), "680");
    EXPECT_DOUBLE_EQ(d.DuctTemperatures[1], 360);
    Type(d.E_temp, "-148.1");
    EXPECT_EQ(boxes_.size(), 1u);
    Type(d.E_temp, "-148.5");
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_DOUBLE_EQ(d.DuctTemperatures[1], -100);
}

TEST_F(DialogTest, AStoredTemperatureOutOfRangeIsReportedWhenShownAndKept)
{
    TForm1 &f = OpenWith({startup_test::kDuctStandard,
                          "  2,\"Hot\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 500.00, 0.00, 0, 0, 0, 0, 0, 0"});
    TDuctStyle &d = Dialog(f, 0);
    boxes_.clear();
    ClickGridRow(d, 1);
    EXPECT_EQ(boxes_.size(), 2u);   // once for the display, once more for the bound it writes
    EXPECT_EQ(d.E_temp->Text(), "360");
    EXPECT_EQ(d.DuctTemperatures[1], 500);
}

TEST_F(DialogTest, TheHumidityLimitFollowsPressureAndTemperature)
{
    TForm1 &f = OpenWith({startup_test::kDuctStandard,
                          "  2,\"Humid\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00,80.00, 0, 0, 0, 0, 0, 0"});
    TDuctStyle &d = Dialog(f, 0);
    EXPECT_EQ(d.L_humi2->Caption(), "0 < rh < 100");
    ClickGridRow(d, 1);
    EXPECT_EQ(d.E_humi->Text(), "80.0");
    Clear(d.E_temp);
    Append(d.E_temp, "150");
    EXPECT_EQ(d.L_humi2->Caption(), "0 < rh < 21");
    EXPECT_EQ(d.E_humi->Text(), "21.0");
    EXPECT_EQ(d.DuctHumidities[1], 80);
    QTest::keyClick(d.E_temp, Qt::Key_Backspace);
    EXPECT_EQ(d.L_humi2->Caption(), "0 < rh < 100");
    EXPECT_EQ(d.E_humi->Text(), "21.0");
    Type(d.E_temp, "315");
    EXPECT_EQ(d.L_humi2->Caption(), "rh = 0");
    Type(d.E_temp, "20");
    Type(d.E_pres, "0");
    EXPECT_EQ(d.L_humi2->Caption(), "rh = 0");
    EXPECT_EQ(d.DuctPressures[1], 0);
    Type(d.E_humi, "55");
    EXPECT_EQ(d.DuctHumidities[1], 55);
    // Showing the style puts its own humidity back.
    ClickGridRow(d, 0);
    ClickGridRow(d, 1);
    EXPECT_EQ(d.E_humi->Text(), "55.0");
}

TEST_F(DialogTest, TheDefaultButtonsRestoreStandardAir)
{
    TForm1 &f = OpenWith();
    Choose(f.DuctStyleCB, 1);   // psi, °F
    TDuctStyle &d = Dialog(f, 0);
    Type(d.E_pres, "10");
    Type(d.E_temp, "100");
    Click(d.Btn_Pres);
    EXPECT_EQ(d.E_pres->Text(), "14.6960");
    EXPECT_DOUBLE_EQ(d.DuctPressures[1], 101.325);
    Click(d.Btn_Temp);
    EXPECT_EQ(d.E_temp->Text(), "68.0");
    EXPECT_DOUBLE_EQ(d.DuctTemperatures[1], 20);
    // Enter in the pressure and temperature edits is discarded; the dialog
    // stays.
    QTest::keyClick(d.E_temp, Qt::Key_Return);
    QTest::keyClick(d.E_pres, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
}

// No edit of the dialog selects its text when the focus arrives from the
// keyboard, so a digit typed adds to the value instead of replacing it.
TEST_F(DialogTest, EveryEditKeepsItsTextUnselectedWhenTabbedInto)
{
    TForm1 &f = OpenWith();
    TDuctStyle &d = Dialog(f, 0);
    for (venmora::widgets::Edit *e : {d.E_pres, d.E_temp, d.E_humi, d.DVV, d.DPP, d.MASP, d.e_hkr, d.e_hdv, d.E_ASP}) {
        d.SGN->setFocus();
        e->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(e->hasFocus());
        EXPECT_FALSE(e->hasSelectedText()) << e->objectName().toStdString();
    }
}
