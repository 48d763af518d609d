// Under the window manager, after every drop-down list and every secondary
// window closes, the window that opened it is active again with the focus
// where it was (or where the program moves it), and what the user then
// types into an edit of the settings dialog is stored.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "appearance/BriAbout.h"
#include "dialogs/Style_name.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include <cmath>

using namespace journey;
using venmora::widgets::ComboBox;
using venmora::widgets::Edit;

namespace {

class ReturnFocusTest : public JourneyTest, public ::testing::WithParamInterface<int> {
protected:
    // Opens the settings dialog of the shown tab with a click on its
    // settings button.
    TDuctStyle &OpenSettings(Script &s, TForm1 &f)
    {
        QWidget *button = s.Gui([&f] {
            return f.PC_1->ActivePage() == f.TS_1 ? static_cast<QWidget *>(f.Set_Button1) : f.Set_Button2;
        });
        return OpenSettingsWithClick(s, button);
    }

    // The style shown again (another row of the list, then this one, each
    // with a click), so that the edits show what the style holds.
    static void ShowAgain(Script &s, TDuctStyle &d)
    {
        const int row = s.Gui([&d] { return d.SGN->Row(); });
        const int other = row == 0 ? 1 : 0;
        for (int r : {other, row}) {
            const QPoint at = s.Gui([&d, r] {
                return d.SGN->viewport()->mapToGlobal(d.SGN->visualItemRect(d.SGN->item(r, 0)).center());
            });
            s.Need(s.ClickAt(at), "the click on the style list did not arrive");
            s.Need(s.WaitFor([&d, r] { return d.SelIndex == r; }), "the click did not select the style");
        }
    }

    // From the focus where a pick left it, the keys go to the nearest edit
    // before it; a number typed there is what the style then holds.
    static void TypingIsStored(Script &s, TDuctStyle &d, const std::string &after)
    {
        SCOPED_TRACE("typing after " + after);
        Edit *e = KeyToNextEdit(s, &d, "Shift+Tab");
        s.Need(e != nullptr, "no edit before the focus");
        const double before = Shown(s, e);
        const std::string typed = std::fabs(before - 6) < 0.5 ? "7" : "6";
        TypeOver(s, e, typed);
        ShowAgain(s, d);
        EXPECT_NEAR(Shown(s, e), std::stod(typed), 0.05) << NameOf(e) << " typed into after " << after;
    }

    // Another entry of the box than its current one, visible in its list.
    static int Other(Script &s, ComboBox *cb)
    {
        return s.Gui([cb] { return cb->currentIndex() + 1 < cb->count() ? cb->currentIndex() + 1 : 0; });
    }
};

// The style lists of both tabs: picked with the mouse, dismissed with Esc,
// picked with the keys.
TEST_P(ReturnFocusTest, TheMainWindowsDropDownsGiveTheFocusBack)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        for (const int tab : {0, 1}) {
            ComboBox *cb = tab == 0 ? f.DuctStyleCB : f.KiguStyleCB;
            Edit *flow = tab == 0 ? f.Q1 : f.Q3;
            SCOPED_TRACE(NameOf(cb));
            if (tab == 1)
                ShowTabByClick(s, f, 1);
            s.Need(s.Click(flow), "the click on the flow box did not arrive");
            s.Need(s.Type("1000\n"), "the flow did not arrive");
            PickWithMouse(s, cb, Other(s, cb));
            // The pick calculates again, which gives the flow box the focus.
            ExpectFocus(s, flow, "a pick with the mouse");
            OpenAndDismiss(s, cb);
            ExpectFocus(s, cb, "Esc on the list");
            PickWithKeys(s, cb, s.Gui([cb] { return cb->currentIndex() == 0 ? 1 : -1; }));
            ExpectFocus(s, flow, "a pick with the keys");
        }
    });
}

// The menus of the main window, opened and closed over it: the flow box's
// own menu with Select All chosen, and the window's pop-up menu dismissed
// with Esc; after each the flow box has the keys, and what is typed next
// replaces its text.
TEST_P(ReturnFocusTest, TheMainWindowsMenusGiveTheFocusBack)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        s.Need(s.Click(f.Q1), "the click on the flow box did not arrive");
        s.Need(s.Type("1000"), "the flow did not arrive");
        {
            SCOPED_TRACE("the flow box's menu");
            const QPoint at = ContextMenuEntry(s, f.Q1, QKeySequence::SelectAll);
            s.Need(s.Gui([&f, at] { return f.frameGeometry().contains(at); }),
                   "the menu's Select All does not lie over the main window");
            s.Need(s.ClickAt(at), "the click on Select All did not arrive");
            s.Need(s.WaitFor([] { return QApplication::activePopupWidget() == nullptr; }), "the menu stayed open");
            ExpectFocus(s, f.Q1, "Select All from the menu");
            s.Need(s.Type("2000"), "the keys did not reach the flow box");
            EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "2000");
        }
        {
            SCOPED_TRACE("the window's pop-up menu");
            s.Need(s.Click(f.L_fl, 3), "the right click did not arrive");
            s.Need(s.WaitFor([&f] { return f.PopM->isVisible(); }), "the pop-up menu did not open");
            s.Need(s.Key("Escape"), "Esc did not reach the pop-up menu");
            s.Need(s.WaitFor([&f] { return !f.PopM->isVisible(); }), "Esc left the pop-up menu open");
            ExpectFocus(s, f.Q1, "Esc on the pop-up menu");
            s.Need(s.Key("Control+a") && s.Type("3000"), "the keys did not reach the flow box");
            EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "3000");
        }
    });
}

// Every drop-down list of the settings dialog, for duct styles and for
// outlet styles: picked with the mouse, dismissed with Esc, picked with the
// keys; after each pick the dialog is active with the focus on the list,
// and a number typed into an edit is stored.
TEST_P(ReturnFocusTest, TheSettingsDialogsDropDownsGiveTheFocusBackAndTypingIsStored)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        for (const int kind : {0, 1}) {
            SCOPED_TRACE(kind == 0 ? "duct styles" : "outlet styles");
            if (kind == 1)
                ShowTabByClick(s, f, 1);
            TDuctStyle &d = OpenSettings(s, f);
            std::vector<ComboBox *> lists = {d.CB_SZ, d.CB_FL, d.CB_FV, d.CB_LS, d.CB_LAG, d.CB_SKN,
                                             d.CBFontname, d.CBFontsize};
            if (kind == 0)
                lists.insert(lists.begin(), {d.ZLIST, d.CB_TM, d.CB_PR});
            for (ComboBox *cb : lists) {
                SCOPED_TRACE(NameOf(cb));
                PickWithMouse(s, cb, Other(s, cb));
                ExpectFocus(s, cb, "a pick with the mouse");
                TypingIsStored(s, d, "a pick with the mouse");
                OpenAndDismiss(s, cb);
                ExpectFocus(s, cb, "Esc on the list");
                PickWithKeys(s, cb, s.Gui([cb] { return cb->currentIndex() == 0 ? 1 : -1; }));
                ExpectFocus(s, cb, "a pick with the keys");
                TypingIsStored(s, d, "a pick with the keys");
            }
            s.Need(s.Click(d.BtnCancel), "the click on Cancel did not arrive");
            s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "the dialog stayed open");
        }
    });
}

// "other..." picked in the material list sets the roughness to 0; typed
// after a Tab, the roughness is stored.
TEST_P(ReturnFocusTest, OtherMaterialThenATypedRoughnessIsStored)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettings(s, f);
        const int other = s.Gui([&d] { return d.ZLIST->count() - 1; });
        PickWithMouse(s, d.ZLIST, other);
        EXPECT_TRUE(s.WaitFor([&d] { return d.DuctRoughnesses[d.SelIndex] == 0; }))
            << "the roughness of \"other...\" is " << s.Gui([&d] { return d.DuctRoughnesses[d.SelIndex]; });
        EXPECT_EQ(Shown(s, d.EPU), 0);
        Edit *e = KeyToNextEdit(s, &d, "Tab");
        s.Need(e == d.EPU, "Tab from the material list reached " + NameOf(e));
        TypeOver(s, d.EPU, "0.7");
        EXPECT_TRUE(s.WaitFor([&d] { return std::fabs(d.DuctRoughnesses[d.SelIndex] - 0.7) < 1e-9; }))
            << "the roughness holds " << s.Gui([&d] { return d.DuctRoughnesses[d.SelIndex]; });
        ShowAgain(s, d);
        EXPECT_NEAR(Shown(s, d.EPU), 0.7, 1e-9);
    });
}

// A window manager can leave the focus with whatever window is under the
// pointer (twm does as the pointer enters a window it does not manage): the
// dialog under the pointer keeps the keys and its access keys, and what the
// user types into an edit is stored.
TEST_P(ReturnFocusTest, TheDialogUnderThePointerKeepsTheKeysWhenTheFocusFollowsThePointer)
{
    JOURNEY_NEED_SESSION();
    JOURNEY_SKIP_UNDER_OPENBOX();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettings(s, f);
        for (Edit *e : {d.E_pres, d.E_temp, d.E_humi, d.DVV, d.DPP, d.MASP}) {
            SCOPED_TRACE(NameOf(e));
            s.Need(s.Click(e), "the click on the edit did not arrive");
            s.Need(s.WaitForFocus(e), "the click gave the edit no focus");
            s.X().FocusPointerRoot();
            TypeOver(s, e, "9");
            EXPECT_TRUE(s.Gui([&d, e] { return d.isActiveWindow() && e->hasFocus(); }))
                << "the keys reach " << s.Gui([] { return Script::DescribeWindows(); });
            ShowAgain(s, d);
            EXPECT_NEAR(Shown(s, e), 9, 0.05) << "typed with the focus at the pointer, not stored";
        }
        // "other..." picked with the keys in the material list: the
        // roughness becomes 0.
        s.Need(s.Click(d.E_humi), "the click on the humidity did not arrive");
        s.Need(s.Key("Tab") && s.WaitForFocus(d.ZLIST), "Tab did not lead to the material list");
        s.X().FocusPointerRoot();
        PickWithKeys(s, d.ZLIST, s.Gui([&d] { return d.ZLIST->count() - 1 - d.ZLIST->currentIndex(); }));
        EXPECT_TRUE(s.WaitFor([&d] { return d.DuctRoughnesses[d.SelIndex] == 0; }))
            << "the roughness of \"other...\" is " << s.Gui([&d] { return d.DuctRoughnesses[d.SelIndex]; });
    });
}

// The pointer moved from the main window onto the settings dialog, with no
// click: the dialog has the keys, its access keys included.
TEST_P(ReturnFocusTest, TheDialogThePointerMovesOntoTakesItsAccessKeys)
{
    JOURNEY_NEED_SESSION();
    // The dialog beside the main window.
    WriteSettings("[Window]\nTop=40\nLeft=40\nCfgTop=250\nCfgLeft=600\n", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        s.Need(s.Key("Shift+Tab") && s.Key("space"), "the keys did not arrive");
        TDuctStyle *d = s.WaitForModal<TDuctStyle>();
        s.Need(d != nullptr, "the settings dialog did not open: " + s.ModalReport());
        WaitUntilPlaced(s, d);
        s.MoveOnto(f.Q1);
        s.Need(s.Gui([&f] { return QApplication::widgetAt(f.Q1->mapToGlobal(f.Q1->rect().center())) == f.Q1; }),
               "the dialog covers the main window");
        s.MoveOnto(d->SGN);
        s.Need(s.Key("Alt+n"), "Alt+N did not arrive");
        EXPECT_NE(s.WaitForModal<TDuctStyle2>(), nullptr) << "Alt+N opened no name dialog: " << s.ModalReport();
    });
}

// The secondary windows: the style-name dialog, a message box, a file dialog
// and the about box each give the window that opened them back its focus.
TEST_P(ReturnFocusTest, SecondaryWindowsGiveTheFocusBack)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        {
            SCOPED_TRACE("a message box of the main window");
            s.Need(s.Click(f.Q1), "the click on the flow box did not arrive");
            s.Need(s.Type("20000000\n"), "the flow did not arrive");
            auto *box = s.WaitForModal<QMessageBox>();
            s.Need(box != nullptr, "no message for a flow that large");
            s.Need(s.Key("Return"), "Return did not reach the message box");
            ExpectFocus(s, f.Q1, "the message box");
        }
        {
            SCOPED_TRACE("the about box");
            s.Need(s.Click(f.L_fl, 3), "the right click did not arrive");
            s.Need(s.WaitFor([&f] { return f.PopM->isVisible(); }), "the pop-up menu did not open");
            const QPoint at = s.Gui([&f] { return f.PopM->mapToGlobal(f.PopM->actionGeometry(f.about).center()); });
            s.Need(s.ClickAt(at), "the click on About did not arrive");
            auto *about = s.WaitForModal<TAboutBox>();
            s.Need(about != nullptr, "the about box did not open: " + s.ModalReport());
            s.Need(s.Key("Return"), "Return did not reach the about box");
            ExpectFocus(s, f.Q1, "the about box");
        }
        TDuctStyle &d = OpenSettings(s, f);
        {
            SCOPED_TRACE("the style-name dialog");
            s.Need(s.Click(d.NewBTN), "the click on New did not arrive");
            auto *name = s.WaitForModal<TDuctStyle2>();
            s.Need(name != nullptr, "the name dialog did not open: " + s.ModalReport());
            s.Need(s.Type("Journey\n"), "the name did not arrive");
            ExpectFocus(s, d.NewBTN, "the name dialog");
            TypingIsStored(s, d, "the name dialog");
        }
        {
            SCOPED_TRACE("a message box of the dialog");
            s.Need(s.Click(d.DelBTN), "the click on Delete did not arrive");
            auto *box = s.WaitForModal<QMessageBox>();
            s.Need(box != nullptr, "no question before a deletion");
            s.Need(s.Key("Escape"), "Esc did not reach the question");
            ExpectFocus(s, d.DelBTN, "the question");
            TypingIsStored(s, d, "the question");
        }
        {
            SCOPED_TRACE("a file dialog");
            s.Need(s.Click(d.BTN_LfF), "the click on Load from File did not arrive");
            auto *files = s.WaitForModal<QFileDialog>();
            s.Need(files != nullptr, "the file dialog did not open: " + s.ModalReport());
            s.Need(s.Key("Escape"), "Esc did not reach the file dialog");
            ExpectFocus(s, d.BTN_LfF, "the file dialog");
            TypingIsStored(s, d, "the file dialog");
        }
    });
}

// A window that maps or unmaps under a pointer that stays put makes a window
// manager whose focus follows the pointer move the focus too, to the window
// under the pointer (PointerRoot). On a busy machine that move reaches the
// server after the program has asked for the focus, and wins: the dialog
// that the user has just opened with a key, or the one that a closed dialog
// gave back to, lies under the pointer and must keep the keys.
TEST_P(ReturnFocusTest, TheKeysStayWithTheNewDialogAfterTheWindowManagersLateMove)
{
    JOURNEY_NEED_SESSION();
    JOURNEY_SKIP_UNDER_OPENBOX();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettings(s, f);
        // The window manager's move, then the keys with `w`, which the
        // program counts as active.
        const auto lateMove = [&s](QWidget *w, const std::string &what) {
            s.MoveOnto(w);
            s.X().FocusPointerRoot();
            const bool kept = s.WaitForKeys(w);
            s.Need(kept, what + " lost the keys: " + s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                             s.XFocusName());
        };
        s.Need(s.Key("Alt+n"), "Alt+N did not arrive");
        auto *name = s.WaitForModal<TDuctStyle2>();
        s.Need(name != nullptr, "the name dialog did not open: " + s.ModalReport());
        // The window manager done with the dialog, so that the one move
        // is the test's.
        WaitUntilPlaced(s, name);
        lateMove(name, "the name dialog");
        TypeOver(s, name->name, "Late");
        s.Need(s.Key("Return"), "Return did not arrive");
        s.Need(s.WaitForModal<TDuctStyle>() == &d, "the settings dialog did not take the keys back: " + s.ModalReport());
        lateMove(&d, "the settings dialog");
        EXPECT_TRUE(s.WaitFor([&d] { return d.SGN->Cell(d.SelIndex) == "Late"; }));
        TypingIsStored(s, d, "the name dialog");
    });
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, ReturnFocusTest, ::testing::Values(0, 1), LanguageName);

} // namespace
