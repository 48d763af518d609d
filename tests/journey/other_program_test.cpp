// The keys beside another program, under each window manager the journeys
// run under (and none): a window of the test's own stands in for that
// program. The keys go where the user looks: to this program's window as
// soon as it is the one that gets them (access keys included, before any
// click), to the other program when the pointer rests on it as a dialog of
// this one closes or a message of its start shows, to a modal window when
// the pointer comes back beside it, to the window clicked after a drag out
// of the other program, and after a dialog the focus is back where it was.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "appearance/BriAbout.h"
#include "dialogs/Style_name.h"
#include "platform/widgets/message_box.h"
#include "x11/text_source.h"

#include <QKeySequence>
#include <QMessageBox>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace journey;
using xtest::Manager;

namespace {

class OtherProgramTest : public JourneyTest {
protected:
    // The other program's window at `where`, above the windows shown so far.
    static unsigned long OtherWindow(Script &s, const xtest::Rect &where)
    {
        const unsigned long other = s.X().OpenOtherWindow(where, DeadlineMs());
        s.Need(other != 0, "the other program's window did not come");
        return other;
    }

    // A point of the main window that takes no focus: the end of its status
    // bar.
    static QPoint StatusBarPoint(Script &s, TForm1 &f)
    {
        return s.Gui([&f] {
            return f.BottomPanel->mapToGlobal(QPoint(f.BottomPanel->width() - 8, f.BottomPanel->height() / 2));
        });
    }

    // The main window started, the other program's window opened at
    // `where`, and the keys back with the main window (a window manager can
    // give them to the new window) by a click where no control takes them.
    TForm1 &StartBesideOther(Script &s, const xtest::Rect &where, unsigned long &other)
    {
        TForm1 &f = StartAndEnter(s);
        other = OtherWindow(s, where);
        s.Need(s.ClickAt(StatusBarPoint(s, f)), "the click on the status bar did not arrive");
        s.Need(ExpectFocus(s, f.Q1, "the click on the status bar"), "the main window has not the keys");
        return f;
    }

    // The keys typed into the other window come there.
    static bool OtherGets(Script &s, unsigned long other, const std::string &typed)
    {
        return s.WaitFor([&] { return s.X().KeysOfOther(other) == typed; });
    }

    // The program folder without the outlet style files: the start-up says
    // so in a message box before the main window shows.
    void WithoutOutletStyles()
    {
        for (const char *name : {"Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"})
            QFile::remove(QString::fromStdString(prog_ + "/" + name));
    }

    // Whether the window manager gives the keys to the window under the
    // pointer, or leaves them to it (none): all but Openbox, which moves
    // them on a click.
    static bool KeysFollowThePointer(Script &s) { return s.X().WindowManager() != Manager::Openbox; }

    static QPoint MiddleOf(const xtest::Rect &r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    // The other program's window of `source`, shown at `where` and framed.
    static unsigned long ShowSource(Script &s, xtest::TextSource &source, const xtest::Rect &where)
    {
        const unsigned long shown = source.Show(where.x, where.y, where.width, where.height);
        s.Need(shown != 0, "the other program's window did not show");
        s.Need(WaitUntilSeen([&] { return s.X().Managed(shown); }), "the other program's window was not framed");
        return shown;
    }

    // Waits until `seen` holds, asked on the script's thread (what it asks
    // of the X server goes through the script's own connection).
    static bool WaitUntilSeen(const std::function<bool()> &seen)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeadlineMs());
        while (!seen()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // A point of window `blocked` beside modal window `modal`: inside its
    // own area (no frame), outside the modal window's frame, and where Qt
    // sees it on top.
    static QPoint Beside(Script &s, QWidget *blocked, QWidget *modal)
    {
        const QPoint at = s.Gui([blocked, modal] {
            const QRect area = blocked->geometry().adjusted(12, 12, -12, -12);
            for (const QPoint &p : {area.bottomRight(), area.bottomLeft(), area.topRight(), area.topLeft(),
                                    QPoint(area.center().x(), area.bottom()), QPoint(area.right(), area.center().y())})
                if (!modal->frameGeometry().contains(p) && QApplication::widgetAt(p) &&
                    QApplication::widgetAt(p)->window() == blocked)
                    return p;
            return QPoint(-1, -1);
        });
        s.Need(at.x() >= 0, "no point of " + NameOf(blocked) + " lies beside " + NameOf(modal));
        return at;
    }
};

// Closed with its access key while the pointer rests on it above another
// program's window, the settings dialog leaves the keys to that program
// where the window manager gives them to the window under the pointer (or
// there is none); a click-to-focus window manager gives them back to the
// main window, with the focus where it was.
TEST_F(OtherProgramTest, ADialogClosedOverAnotherProgramLeavesItTheKeys)
{
    JOURNEY_NEED_SESSION();
    // The main window at the top left, the settings dialog to its right,
    // where the other program's window lies below it.
    WriteSettings("[Window]\nTop=40\nLeft=40\nCfgTop=250\nCfgLeft=600\n");
    Script s;
    s.Run([&] {
        const xtest::Rect beneath{700, 350, 200, 120};
        unsigned long other = 0;
        TForm1 &f = StartBesideOther(s, beneath, other);
        s.Need(s.Type("1000\n"), "the flow did not arrive");
        while (!s.Gui([&] { return f.Set_Button1->hasFocus(); }))
            s.Need(s.Key("Shift+Tab"), "Shift+Tab did not arrive");
        s.Need(s.Key("space"), "Space did not arrive");
        TDuctStyle *d = s.WaitForModal<TDuctStyle>();
        s.Need(d != nullptr, "the settings dialog did not open: " + s.ModalReport());
        WaitUntilPlaced(s, d);
        const QPoint onBoth = MiddleOf(beneath);
        s.Need(s.Gui([d, onBoth] { return d->frameGeometry().contains(onBoth); }),
               "the dialog does not lie over the other program's window");
        s.MoveTo(onBoth);
        s.Need(s.WaitForKeys(d), "the dialog under the pointer is not active");
        s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Cancel did not close the dialog");
        s.Need(s.X().Type("a1"), "the keys were not sent");
        if (s.X().WindowManager() == Manager::Openbox) {
            ExpectFocus(s, f.Set_Button1, "Cancel over the other program");
            EXPECT_EQ(s.X().KeysOfOther(other), "");
        } else {
            EXPECT_TRUE(OtherGets(s, other, "a1")) << "the other program got \"" << s.X().KeysOfOther(other)
                                                   << "\"; " << s.Gui([] { return Script::DescribeWindows(); })
                                                   << ", X focus " << s.XFocusName();
            EXPECT_FALSE(s.Gui([&f] { return f.isActiveWindow(); }));
        }
        EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "1000");
    });
}

// A start-up message (no outlet style file beside the program) answered
// with Return, the pointer resting where the main window then shows: the
// first keys reach its flow box.
TEST_F(OtherProgramTest, AfterAStartUpMessageTheFirstKeysReachTheWindow)
{
    JOURNEY_NEED_SESSION();
    for (const char *name : {"Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"})
        QFile::remove(QString::fromStdString(prog_ + "/" + name));
    WriteSettings("[Window]\nTop=40\nLeft=40\n");
    Script s;
    s.Run([&] {
        OtherWindow(s, {1040, 880, 230, 130});
        // Inside the window to come, away from the message in the middle.
        s.MoveTo({120, 300});
        PostStart(s);
        auto *box = s.WaitForModal<QMessageBox>();
        s.Need(box != nullptr, "no start-up message: " + s.ModalReport());
        s.Need(s.Key("Return"), "Return did not reach the message");
        TForm1 &f = WaitForWindow(s);
        s.Need(s.Gui([&f] { return f.frameGeometry().contains(QPoint(120, 300)); }),
               "the window did not show under the pointer");
        s.Need(s.Type("1000\n"), "the flow did not reach the program");
        EXPECT_TRUE(s.WaitFor([&f] { return f.whl->Count() > 0; }))
            << "flow box \"" << s.Gui([&f] { return f.Q1->Text(); }) << "\"; "
            << s.Gui([] { return Script::DescribeWindows(); }) << ", X focus " << s.XFocusName();
    });
}

// Started with the pointer resting on another program's window, no outlet
// style file beside the program: where the keys follow the pointer, the
// message the start-up shows by itself takes none of them. What the user
// types there, a Space and a Return among it, reaches that program and
// answers no message; the pointer moved straight on to a third program's
// window takes the keys along; it takes them onto the message, whose
// Return then brings the main window, and back to the other program.
// Openbox gives the new message the keys, and it keeps them until a click.
TEST_F(OtherProgramTest, AStartUpMessageTakesNoKeysFromTheProgramUnderThePointer)
{
    JOURNEY_NEED_SESSION();
    WithoutOutletStyles();
    WriteSettings("[Window]\nTop=40\nLeft=40\n");
    Script s;
    s.Run([&] {
        const xtest::Rect first{1040, 880, 230, 130};
        const xtest::Rect second{800, 880, 230, 130};
        const unsigned long one = OtherWindow(s, first);
        const unsigned long another = OtherWindow(s, second);
        s.MoveTo(MiddleOf(first));
        PostStart(s);
        QMessageBox *box = nullptr;
        // Shown, and mapped as Qt knows: the toolkit has asked for the keys.
        s.Need(s.WaitFor([&box] {
                   box = dynamic_cast<QMessageBox *>(Script::ModalWidget());
                   return box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed();
               }),
               "no start-up message: " + s.Gui([] { return Script::DescribeWindows(); }));
        WaitUntilPlaced(s, box);
        if (KeysFollowThePointer(s)) {
            s.Need(s.X().Type("a \n1"), "the keys were not sent");
            EXPECT_TRUE(OtherGets(s, one, "a \r1"))
                << "the program under the pointer got \"" << s.X().KeysOfOther(one) << "\"; X focus "
                << s.XFocusName() << ", " << s.Gui([] { return Script::DescribeWindows(); });
            s.Need(s.Gui([] { return Script::ModalWidget(); }) == box,
                   "a key for the other program answered the message");
            EXPECT_FALSE(s.Gui([box] { return box->isActiveWindow(); }));
            s.MoveTo(MiddleOf(second));
            EXPECT_TRUE(s.WaitForKeysTo(another)) << "the keys do not follow the pointer; X focus " << s.XFocusName();
            s.Need(s.X().Type("b2"), "the keys were not sent");
            EXPECT_TRUE(OtherGets(s, another, "b2"))
                << "the program under the pointer got \"" << s.X().KeysOfOther(another) << "\"";
            s.MoveOnto(box);
            s.Need(s.WaitForKeys(box), "the message under the pointer did not take the keys: " +
                                           s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                                           s.XFocusName());
            s.Need(s.Key("Return"), "Return did not reach the message");
            TForm1 &f = WaitForWindow(s);
            s.MoveTo(MiddleOf(first));
            EXPECT_TRUE(s.WaitForKeysTo(one)) << "the keys stay with the program; X focus " << s.XFocusName();
            s.Need(s.X().Type("c3"), "the keys were not sent");
            EXPECT_TRUE(OtherGets(s, one, "a \r1c3")) << "the other program got \"" << s.X().KeysOfOther(one) << "\"";
            EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "");
        } else {
            s.Need(s.WaitForKeys(box), "the message did not get the keys: " +
                                           s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                                           s.XFocusName());
            s.MoveTo(MiddleOf(second));
            s.Need(s.WaitForKeys(box), "the message lost the keys");
            s.Need(s.Key("Return"), "Return did not reach the message");
            TForm1 &f = WaitForWindow(s);
            s.Need(s.WaitForKeys(f.Q1), "the main window did not get the keys: " +
                                            s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                                            s.XFocusName());
            s.Need(s.Type("1000\n"), "the flow did not reach the program");
            EXPECT_TRUE(s.WaitFor([&f] { return f.whl->Count() > 0; })) << "no candidates";
            EXPECT_EQ(s.X().KeysOfOther(one), "");
            EXPECT_EQ(s.X().KeysOfOther(another), "");
        }
    });
}

// A command that waits (for a settings file another program holds) and
// then says so in a message, the program hearing nothing of the user
// meanwhile: the user, at another program's window, has passed over the
// main window and come back. Where the keys follow the pointer, the message takes
// none of them, though the program reads the pointer's way over its window
// only as the message shows; it takes them once the pointer comes onto it.
TEST_F(OtherProgramTest, AMessageAfterAWaitTakesNoKeysFromTheProgramUnderThePointer)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("[Window]\nTop=40\nLeft=40\n");
    Script s;
    s.Run([&] {
        const xtest::Rect where{1040, 880, 230, 130};
        unsigned long other = 0;
        TForm1 &f = StartBesideOther(s, where, other);
        // The user at the other program (where no window manager hands the
        // keys around, the program asked for them as it started, and gives
        // them back as the pointer goes).
        const QPoint onWindow = StatusBarPoint(s, f);
        s.MoveTo(MiddleOf(where));
        if (KeysFollowThePointer(s))
            s.Need(s.WaitForKeysTo(other), "the keys did not follow the pointer; X focus " + s.XFocusName());
        std::atomic<bool> waiting{false}, goOn{false};
        s.Post([&] {
            waiting = true;
            while (!goOn)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            venmora::widgets::MessageBox("The settings file is held by another program.", "Venmora - Error");
        });
        while (!waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s.MoveTo(onWindow);
        s.MoveTo(MiddleOf(where));
        // Seen on this thread: the program hears nothing now, and nothing
        // may end the script before it shows the message.
        const bool followed = !KeysFollowThePointer(s) || s.WaitForKeysTo(other);
        goOn = true;
        EXPECT_TRUE(followed) << "the keys did not follow the pointer while the program waited";
        QMessageBox *box = nullptr;
        s.Need(s.WaitFor([&box] {
                   box = dynamic_cast<QMessageBox *>(Script::ModalWidget());
                   return box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed();
               }),
               "the message did not show: " + s.Gui([] { return Script::DescribeWindows(); }));
        WaitUntilPlaced(s, box);
        if (KeysFollowThePointer(s)) {
            s.Need(s.X().Type("a \n1"), "the keys were not sent");
            EXPECT_TRUE(OtherGets(s, other, "a \r1"))
                << "the program under the pointer got \"" << s.X().KeysOfOther(other) << "\"; X focus "
                << s.XFocusName() << ", " << s.Gui([] { return Script::DescribeWindows(); });
            s.Need(s.Gui([] { return Script::ModalWidget(); }) == box,
                   "a key for the other program answered the message");
            s.MoveOnto(box);
        }
        s.Need(s.WaitForKeys(box), "the message did not take the keys: " +
                                       s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                                       s.XFocusName());
        s.Need(s.Key("Return"), "Return did not reach the message");
        EXPECT_TRUE(s.WaitFor([] { return Script::ModalWidget() == nullptr; })) << "Return did not answer the message";
        EXPECT_EQ(s.X().KeysOfOther(other), KeysFollowThePointer(s) ? "a \r1" : "");
    });
}

// The program asks for the keys for its main window where no window would
// get them: as it starts with the pointer on the bare desktop, and as the
// settings dialog closes (by its access key) with the pointer over the
// desktop; the toolkit asks for them for the settings dialog as it opens,
// here with the pointer on the main window. Moved onto the other program's
// window (from the desktop, from the main window), the pointer takes the
// keys along at once, as it does wherever the keys follow it; under Openbox
// they stay with the program until a click.
TEST_F(OtherProgramTest, KeysTheProgramAskedForFollowThePointerOntoAnotherProgram)
{
    JOURNEY_NEED_SESSION();
    // The main window at the top left, the settings dialog to its right,
    // both away from the other program's window and from the bottom left
    // corner, where the desktop shows.
    WriteSettings("[Window]\nTop=40\nLeft=40\nCfgTop=250\nCfgLeft=600\n");
    Script s;
    s.Run([&] {
        const xtest::Rect where{1040, 880, 230, 130};
        const unsigned long other = OtherWindow(s, where);
        s.MoveTo({4, 1019});
        PostStart(s);
        TForm1 &f = WaitForWindow(s);
        std::string otherGot;
        const auto pointerOntoOther = [&](QWidget *keys, const std::string &after) {
            SCOPED_TRACE("the pointer onto the other program after " + after);
            s.Need(s.WaitForKeys(keys), "the program has not the keys after " + after + ": " +
                                            s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                                            s.XFocusName());
            const std::string flow = s.Gui([&f] { return f.Q1->Text(); });
            s.MoveTo(MiddleOf(where));
            if (KeysFollowThePointer(s)) {
                EXPECT_TRUE(s.WaitForKeysTo(other)) << "the keys stay with the program; X focus " << s.XFocusName();
                s.Need(s.X().Type("a1"), "the keys were not sent");
                otherGot += "a1";
                EXPECT_TRUE(OtherGets(s, other, otherGot))
                    << "the other program got \"" << s.X().KeysOfOther(other) << "\"";
                EXPECT_TRUE(s.WaitFor([keys] { return !keys->window()->isActiveWindow(); }))
                    << NameOf(keys->window()) << " stays active";
                EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), flow);
            } else {
                s.Need(s.WaitForKeys(keys), "the program lost the keys");
                s.Need(s.Type("a1"), "the keys did not reach the program");
                EXPECT_EQ(s.X().KeysOfOther(other), "");
            }
        };
        pointerOntoOther(f.Q1, "the start");

        s.MoveOnto(f.Q1);
        s.Need(s.WaitForKeys(f.Q1), "the main window did not take the keys back");
        s.Need(s.Key("Shift+Tab") && s.Key("space"), "the keys did not arrive");
        TDuctStyle *d = s.WaitForModal<TDuctStyle>();
        s.Need(d != nullptr, "the settings dialog did not open: " + s.ModalReport());
        WaitUntilPlaced(s, d);
        s.Need(s.Gui([d, &f] { return !d->frameGeometry().intersects(f.frameGeometry()); }),
               "the dialog lies over the main window");
        s.MoveOnto(d->SGN);
        s.Need(s.WaitForKeys(d), "the dialog has not the keys");
        s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Cancel did not close the dialog");
        pointerOntoOther(f.Set_Button1, "Cancel over the desktop");

        s.MoveOnto(f.Q1);
        s.Need(s.WaitForKeys(f.Set_Button1), "the main window did not take the keys back");
        s.Need(s.Key("space"), "Space did not arrive");
        d = s.WaitForModal<TDuctStyle>();
        s.Need(d != nullptr, "the settings dialog did not open again: " + s.ModalReport());
        WaitUntilPlaced(s, d);
        pointerOntoOther(d, "the settings dialog opened with the pointer on the main window");
    });
}

// Before any click, with the pointer moved from the other program onto the
// main window where no control takes the focus: the keys reach the flow
// box, and the tabs' access keys switch the tabs.
TEST_F(OtherProgramTest, BeforeAnyClickTheKeysAndAccessKeysWork)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        const unsigned long other = OtherWindow(s, {1040, 880, 230, 130});
        s.MoveTo({1150, 940});
        PostStart(s);
        TForm1 &f = WaitForWindow(s);
        s.MoveTo(StatusBarPoint(s, f));
        // As soon as the keys are the window's (twm hands them over a moment
        // after the pointer came).
        s.Need(s.WaitForKeys(&f),
               "the window under the pointer is not active: " + s.Gui([] { return Script::DescribeWindows(); }) +
                   ", X focus " + s.XFocusName());
        s.Need(s.Type("1000\n"), "the flow did not reach the program");
        EXPECT_TRUE(s.WaitFor([&f] { return f.whl->Count() > 0; })) << "no candidates";
        s.Need(s.Key("Alt+g"), "Alt+G did not arrive");
        EXPECT_TRUE(s.WaitFor([&f] { return f.PC_1->ActivePage() == f.TS_2; })) << "Alt+G did not show the outlet tab";
        s.Need(s.Key("Alt+d"), "Alt+D did not arrive");
        EXPECT_TRUE(s.WaitFor([&f] { return f.PC_1->ActivePage() == f.TS_1; })) << "Alt+D did not show the duct tab";
        ExpectFocus(s, f.Q1, "the duct tab shown by its access key");
        EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "1000");
        EXPECT_EQ(s.X().KeysOfOther(other), "");
    });
}

// The settings dialog opened from its button with the keys and closed with
// Cancel, again and again, also after a visit to the other program: the
// focus is back on the button each time.
TEST_F(OtherProgramTest, TheFocusComesBackWhereItWasEachTimeTheSettingsDialogCloses)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        unsigned long other = 0;
        TForm1 &f = StartBesideOther(s, {1040, 880, 230, 130}, other);
        s.Need(s.Type("1000\n"), "the flow did not arrive");
        s.Need(s.Key("Shift+Tab"), "Shift+Tab did not arrive");
        s.Need(ExpectFocus(s, f.Set_Button1, "Shift+Tab from the flow box"), "the settings button has not the focus");
        for (int cycle = 1; cycle <= 4; ++cycle) {
            SCOPED_TRACE("cycle " + std::to_string(cycle));
            if (cycle == 3) {
                // To the other program and back, by a click where no
                // control takes the focus.
                s.X().ClickOther(other);
                s.Need(s.WaitFor([&f] { return !f.isActiveWindow(); }), "the main window kept the keys");
                s.Need(s.ClickAt(StatusBarPoint(s, f)), "the click on the status bar did not arrive");
                s.Need(ExpectFocus(s, f.Set_Button1, "the way back"), "the focus moved on the way back");
            }
            s.Need(s.Key("space"), "Space did not arrive");
            TDuctStyle *d = s.WaitForModal<TDuctStyle>();
            s.Need(d != nullptr, "the settings dialog did not open: " + s.ModalReport());
            s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
            s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Cancel did not close the dialog");
            s.Need(ExpectFocus(s, f.Set_Button1, "Cancel"), "the focus is not back on the settings button");
        }
    });
}

// A modal window open (the about box over the main window, the range
// message over the settings dialog, the name dialog over it), the pointer
// moved onto the other program and then back onto the window beside the
// modal one, which the modal one keeps from the user: the keys the user
// types then reach the modal window, under every window manager and none.
TEST_F(OtherProgramTest, BackBesideAModalWindowTheKeysReachIt)
{
    JOURNEY_NEED_SESSION();
    struct Case {
        const char *what;
        // Opens the modal window over its opener, both in place; the
        // modal window.
        std::function<QWidget *(Script &, TForm1 &, TDuctStyle *&)> open;
        // What the user types into it, and whether it took that.
        std::function<void(Script &)> type;
        std::function<bool(TForm1 &, TDuctStyle *)> took;
    };
    const std::vector<Case> cases = {
        {"the about box over the main window",
         [](Script &s, TForm1 &f, TDuctStyle *&) -> QWidget * {
             s.Need(s.Click(f.L_fl, 3), "the right click on the main window did not arrive");
             s.Need(s.WaitFor([&f] { return f.PopM->isVisible(); }), "the pop-up menu did not open");
             s.Need(s.ClickAt(s.Gui([&f] { return f.PopM->mapToGlobal(f.PopM->actionGeometry(f.about).center()); })),
                    "the click on About did not arrive");
             return s.WaitForModal<TAboutBox>();
         },
         [](Script &s) { s.X().Key("Escape"); },
         [](TForm1 &, TDuctStyle *) { return AboutBox == nullptr; }},
        {"the range message over the settings dialog",
         [](Script &s, TForm1 &f, TDuctStyle *&d) -> QWidget * {
             d = &OpenSettingsWithClick(s, f.Set_Button1);
             s.Need(s.Click(d->E_temp), "the click on the temperature did not arrive");
             s.Need(ExpectFocus(s, d->E_temp, "the click on the temperature"), "the temperature has not the keys");
             s.Need(s.Key("Control+a"), "Ctrl+A did not arrive");
             s.X().Type("-150");
             return s.WaitForModal<QMessageBox>();
         },
         [](Script &s) { s.X().Key("Return"); },
         [](TForm1 &, TDuctStyle *d) { return Script::ModalWidget() == d && d->E_temp->Text() == "-100"; }},
        {"the name dialog over the settings dialog",
         [](Script &s, TForm1 &f, TDuctStyle *&d) -> QWidget * {
             d = &OpenSettingsWithClick(s, f.Set_Button1);
             s.Need(s.Click(d->NewBTN), "the click on New did not arrive");
             return s.WaitForModal<TDuctStyle2>();
         },
         [](Script &s) {
             s.X().Key("Control+a");
             s.X().Type("Moved");
             s.X().Key("Alt+o");
         },
         [](TForm1 &, TDuctStyle *d) {
             return Script::ModalWidget() == d && d->SGN->Cell(d->SelIndex) == "Moved";
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings("[Window]\nTop=40\nLeft=40\nCfgTop=250\nCfgLeft=600\n");
        Script s;
        s.Run([&] {
            const xtest::Rect where{1040, 880, 230, 130};
            unsigned long other = 0;
            TForm1 &f = StartBesideOther(s, where, other);
            TDuctStyle *d = nullptr;
            QWidget *modal = c.open(s, f, d);
            s.Need(modal != nullptr, "the modal window did not open: " + s.ModalReport());
            WaitUntilPlaced(s, modal);
            const std::string name = s.Gui([modal] { return NameOf(modal); });
            QWidget *blocked = d ? static_cast<QWidget *>(d) : &f;
            const QPoint beside = Beside(s, blocked, modal);
            s.MoveTo(MiddleOf(where));
            if (KeysFollowThePointer(s))
                s.Need(s.WaitForKeysTo(other), "the keys did not follow the pointer onto the other program; X focus " +
                                                   s.XFocusName());
            s.MoveTo(beside);
            EXPECT_TRUE(s.WaitForKeys(modal))
                << "the keys do not reach " << name << ": " << s.Gui([] { return Script::DescribeWindows(); })
                << ", X focus " << s.XFocusName();
            c.type(s);
            EXPECT_TRUE(s.WaitFor([&] { return c.took(f, d); }))
                << name << " did not take the keys: " << s.Gui([] { return Script::DescribeWindows(); })
                << (d ? ", the style is named \"" + s.Gui([d] { return d->SGN->Cell(d->SelIndex); }) + "\"" : "")
                << ", X focus " << s.XFocusName();
            EXPECT_EQ(s.X().KeysOfOther(other), "");
        });
    }
}

// Text dragged out of another program's window with the pointer, as a user
// drags (that program holds the pointer and the keyboard until the button
// is released, so the program's windows hear nothing of the pointer's way
// back), and dropped on a box of the settings dialog. The dialog counts as
// active only while the keys reach it, and a click into another box gives
// it the keys: what is typed there reaches it, and the other program gets
// none of it, round after round.
TEST_F(OtherProgramTest, AfterADropFromAnotherProgramAClickIntoTheDialogTakesTheKeys)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("[Window]\nTop=40\nLeft=40\nCfgTop=20\nCfgLeft=20\n");
    xtest::TextSource other(Session()->Name());
    ASSERT_TRUE(other.Ready()) << "the other program could not connect";
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        const QRect frame = s.Gui([&d] { return d.frameGeometry(); });
        const xtest::Rect where{std::min(frame.right() + 40, 1280 - 240), 700, 220, 140};
        ShowSource(s, other, where);
        s.Need(!frame.intersects(QRect(where.x, where.y, where.width, where.height)),
               "the other program's window lies over the dialog");
        const unsigned long dialog = s.Gui([&d] { return static_cast<unsigned long>(d.winId()); });
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // A value pasted into a box from its menu, a style picked, the
            // aspect box emptied.
            s.Need(other.Offer("CLIPBOARD", "95"), "the other program did not get the clipboard");
            s.Need(s.Click(d.E_pres), "the click on the pressure did not arrive");
            s.Need(ExpectFocus(s, d.E_pres, "the click on the pressure"), "the pressure box has not the keys");
            s.Need(s.Key("Control+a"), "Ctrl+A did not arrive");
            ChooseFromContextMenu(s, d.E_pres, QKeySequence::Paste);
            s.Need(s.WaitFor([&d] { return d.E_pres->Text() == "95"; }), "the paste did not arrive");
            SelectStyle(s, d, round % 2);
            s.Need(s.Click(d.MASP), "the click on the aspect did not arrive");
            s.Need(ExpectFocus(s, d.MASP, "the click on the aspect"), "the aspect box has not the keys");
            s.Need(s.Key("Control+a") && s.Key("BackSpace"), "the keys that empty the aspect box did not arrive");

            // Dragged in a hand's move of some tenths of a second.
            other.ArmDrag("7");
            const QPoint from = MiddleOf(where);
            const QPoint to = s.Middle(d.MASP);
            s.MoveTo(from);
            s.X().Press(1);
            for (int step = 1; step <= 10; ++step) {
                s.MoveTo(from + (to - from) * step / 10);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            s.Need(other.WaitUntilTaken(DeadlineMs()), "the aspect box does not take the dragged text");
            s.X().Release(1);
            s.Need(other.WaitForDrop(DeadlineMs()) == xtest::TextSource::Drop::Taken, "the drop was not taken");
            s.Need(s.WaitFor([&d] { return d.MASP->Text() == "7"; }), "the dropped text is not in the aspect box");
            EXPECT_TRUE(WaitUntilSeen([&] {
                return s.X().KeysGoTo(dialog) || !s.Gui([&d] { return d.isActiveWindow(); });
            })) << "the dialog counts as active while the keys go elsewhere; X focus " << s.XFocusName();

            s.Need(s.Click(d.E_pres), "the click on the pressure did not arrive");
            s.X().Key("Control+a");
            s.X().Type("97");
            const bool typed = s.WaitFor([&] { return d.E_pres->Text() == "97" || !other.KeysTyped().empty(); }) &&
                               s.Gui([&d] { return d.E_pres->Text() == "97"; });
            s.Need(typed, "the keys typed after the click went elsewhere: the pressure box reads \"" +
                              s.Gui([&d] { return d.E_pres->Text(); }) + "\", the other program got \"" +
                              other.KeysTyped() + "\"; " + s.Gui([] { return Script::DescribeWindows(); }) +
                              ", X focus " + s.XFocusName());
        }
        EXPECT_EQ(other.KeysTyped(), "");
    });
}

// Another program takes the keys while this one lags behind the user (a
// busy machine: the program reads what happened only after the user has
// clicked into it again). The click still gives the program the keys,
// though it reads the loss of the keys and the click at one go.
TEST_F(OtherProgramTest, AClickReadLateStillTakesTheKeysBackFromAnotherProgram)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("[Window]\nTop=40\nLeft=40\n");
    Script s;
    s.Run([&] {
        const xtest::Rect where{1040, 880, 230, 130};
        unsigned long other = 0;
        TForm1 &f = StartBesideOther(s, where, other);
        const QPoint at = s.Middle(f.Q1);
        std::atomic<bool> lagging{false}, goOn{false};
        s.Post([&] {
            lagging = true;
            while (!goOn)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        while (!lagging)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        s.X().GiveKeysToOther(other);
        s.X().Click(at.x(), at.y());
        goOn = true;
        EXPECT_TRUE(s.WaitForKeys(f.Q1)) << "the click did not take the keys back: X focus " << s.XFocusName()
                                         << ", " << s.Gui([] { return Script::DescribeWindows(); });
        s.X().Type("12");
        EXPECT_TRUE(s.WaitFor([&f] { return f.Q1->Text() == "12"; }))
            << "the flow box reads \"" << s.Gui([&f] { return f.Q1->Text(); }) << "\"";
        EXPECT_EQ(s.X().KeysOfOther(other), "");
    });
}

} // namespace
