// Flow histories: what the calculations record, browsing with the keys and
// with the mouse wheel (wrap, two entries at least, 100 ms between steps),
// and the two tabs keeping their own lists.
#include "tab_fixture.h"
#include "waits.h"

#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace tab_test;

namespace {

// One wheel notch over `target` (whatever control the mouse is on).
void Notch(QWidget *target, bool up)
{
    static ulong stamp = 1000;
    QWheelEvent e(QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, up ? 120 : -120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    e.setTimestamp(stamp += 50);
    QApplication::sendEvent(target, &e);
}

// One notch from the mouse over the middle of `over`, delivered as the
// window system delivers it: to the window, which hands it to the control
// under the mouse (giving that control the focus when it takes the focus
// from the wheel) and from there up through its parents.
void NotchFromTheMouse(QWidget *over, bool up)
{
    static ulong stamp = 500000;
    QWidget *window = over->window();
    const QPointF inWindow = over->mapTo(window, QPointF(over->width() / 2.0, over->height() / 2.0));
    QWheelEvent e(inWindow, window->mapToGlobal(inWindow), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    e.setTimestamp(stamp += 50);
    QSpontaneKeyEvent::setSpontaneous(&e);
    ASSERT_NE(window->windowHandle(), nullptr);
    qApp->notify(window->windowHandle(), &e);
}

// Waits out the wheel's rest: the 100 ms timer that a notch started re-arms
// the wheel (waiting on the flag, not on the clock, so a busy machine cannot
// make the wait too short).
void WaitOutTheRest(TForm1 &f)
{
    ASSERT_TRUE(f.Timer1->Enabled());
    EXPECT_EQ(f.Timer1->interval(), 100);
    EXPECT_FALSE(f.WheelReady);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.WheelReady; }, gui_wait::kDeadlineMs));
    EXPECT_FALSE(f.Timer1->Enabled());
}

} // namespace

class HistoryTest : public TabTest {
protected:
    // Calculates 100, then 50*3: the list reads 150, 50*3, 100.
    TForm1 &OpenWithThreeEntries()
    {
        TForm1 &f = Open();
        for (const char *flow : {"100", "50*3"}) {
            Type(f.Q1, flow);
            Enter(f.Q1);
        }
        EXPECT_EQ(DuctHistory(), (StringList{"150", "50*3", "100"}));
        EXPECT_EQ(f.Q1->Text(), "150");
        return f;
    }
};

TEST_F(HistoryTest, KeysStopAtBothEndsAndNeverCalculate)
{
    TForm1 &f = OpenWithThreeEntries();
    ASSERT_GT(f.whl->Count(), 0);
    struct Step { Qt::Key key; const char *shows; };
    const Step steps[] = {{Qt::Key_Up, "50*3"}, {Qt::Key_Up, "100"},   {Qt::Key_Up, "100"},
                          {Qt::Key_Down, "50*3"}, {Qt::Key_PageDown, "150"}, {Qt::Key_PageUp, "100"}};
    for (const Step &s : steps) {
        QTest::keyClick(f.Q1, s.key);
        EXPECT_EQ(f.Q1->Text(), s.shows);
    }
    EXPECT_EQ(f.whl->Count(), 0);   // the change emptied the results; nothing computed
    EXPECT_EQ(DuctHistory().size(), 3u);
    // Enter calculates the entry shown.
    Enter(f.Q1);
    EXPECT_GT(f.whl->Count(), 0);
    EXPECT_EQ(DuctHistory(), (StringList{"100", "150", "50*3", "100"}));
}

TEST_F(HistoryTest, WheelWrapsAndRestsForAHundredMilliseconds)
{
    TForm1 &f = OpenWithThreeEntries();
    f.Q1->setFocus();
    ASSERT_TRUE(f.Q1->hasFocus());
    // Over the candidate list, not over the flow box: the window sees it.
    Notch(f.whl->viewport(), false);
    EXPECT_EQ(f.Q1->Text(), "50*3");
    Notch(f.whl->viewport(), false);   // within 100 ms: ignored
    EXPECT_EQ(f.Q1->Text(), "50*3");
    WaitOutTheRest(f);
    Notch(f.Q1, false);
    EXPECT_EQ(f.Q1->Text(), "100");
    WaitOutTheRest(f);
    Notch(f.Q1, false);                // oldest to newest
    EXPECT_EQ(f.Q1->Text(), "150");
    WaitOutTheRest(f);
    Notch(f.Q1, true);                 // newest to oldest
    EXPECT_EQ(f.Q1->Text(), "100");
}

TEST_F(HistoryTest, AWheelNotchWithoutAFlowBoxFocusStillRests)
{
    TForm1 &f = OpenWithThreeEntries();
    f.whl->setFocus();
    Notch(f.whl->viewport(), true);
    EXPECT_EQ(f.Q1->Text(), "150");
    EXPECT_FALSE(f.WheelReady);
    f.Q1->setFocus();
    Notch(f.Q1, true);
    EXPECT_EQ(f.Q1->Text(), "150");
    WaitOutTheRest(f);
    Notch(f.Q1, true);
    EXPECT_EQ(f.Q1->Text(), "100");
}

// Over the style lists and the tab bar a notch browses the history of the
// flow box that has the focus and nothing else: the style, the tab and the
// focus stay, and typing goes on into the flow box.
TEST_F(HistoryTest, NoNotchChangesAStyleATabOrTheFocus)
{
    TForm1 &f = Open();
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        f.PC_1->SetActivePage(tab == 0 ? f.TS_1 : f.TS_2);
        venmora::widgets::ComboBox *styles = tab == 0 ? f.DuctStyleCB : f.KiguStyleCB;
        Edit *flow = tab == 0 ? f.Q1 : f.Q3;
        Choose(styles, tab == 0 ? IndexOf(styles, "Fibrous glass duct") : 1);
        const int style = styles->ItemIndex();
        for (const char *typed : {"1000", "2000"}) {
            Type(flow, typed);
            Enter(flow);
        }
        ASSERT_EQ(flow->Text(), "2000");
        ASSERT_TRUE(flow->hasFocus());
        for (QWidget *over : {static_cast<QWidget *>(styles), static_cast<QWidget *>(f.PC_1->TabBar())}) {
            NotchFromTheMouse(over, false);
            EXPECT_EQ(flow->Text(), "1000");
            WaitOutTheRest(f);
            NotchFromTheMouse(over, true);
            EXPECT_EQ(flow->Text(), "2000");
            WaitOutTheRest(f);
            EXPECT_EQ(styles->ItemIndex(), style);
            EXPECT_EQ(tab == 0 ? f.DuctStyleIndex : f.DiffuserStyleIndex, style);
            EXPECT_EQ(f.PC_1->ActivePageIndex(), tab);
            EXPECT_TRUE(flow->hasFocus());
        }
        QTest::keyClicks(QApplication::focusWidget(), "5");
        EXPECT_EQ(flow->Text(), "20005");
    }
}

TEST_F(HistoryTest, OneEntryServesTheKeysButNotTheWheel)
{
    TForm1 &f = Open();
    Type(f.Q1, "700");
    Enter(f.Q1);
    Type(f.Q1, "");
    QTest::keyClick(f.Q1, Qt::Key_Up);
    EXPECT_EQ(f.Q1->Text(), "700");
    Type(f.Q1, "");
    Notch(f.Q1, true);
    EXPECT_EQ(f.Q1->Text(), "");
}

TEST_F(HistoryTest, TenEntriesAtMost)
{
    TForm1 &f = Open();
    for (int i = 1; i <= 11; ++i) {
        Type(f.Q1, std::to_string(100 * i));
        Enter(f.Q1);
    }
    ASSERT_EQ(DuctHistory().size(), 10u);
    EXPECT_EQ(DuctHistory().front(), "1100");
    EXPECT_EQ(DuctHistory().back(), "200");
}

TEST_F(HistoryTest, TheTabsKeepTheirOwnHistories)
{
    TForm1 &f = OpenWithThreeEntries();
    f.PC_1->SetActivePage(f.TS_2);
    Type(f.Q3, "800+200");
    Enter(f.Q3);
    EXPECT_EQ(f.Q3->Text(), "1000");
    EXPECT_EQ(OutletHistory(), (StringList{"1000", "800+200"}));
    QTest::keyClick(f.Q3, Qt::Key_PageUp);
    EXPECT_EQ(f.Q3->Text(), "800+200");
    ASSERT_TRUE(f.WheelReady);
    f.Q3->setFocus();
    Notch(f.Q3, false);
    EXPECT_EQ(f.Q3->Text(), "1000");
    EXPECT_EQ(f.Q1->Text(), "150");
    EXPECT_EQ(DuctHistory().size(), 3u);
}
