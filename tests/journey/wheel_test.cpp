// The mouse wheel, through the X server's wheel buttons: a notch over a
// drop-down list that has not the focus changes nothing (no unit, material,
// theme, language or font of the settings dialog, no style of the main
// window) and passes on to what lies under the list; a list the user has put
// the focus on takes the wheel, one the program gave it (a tab shown) only
// once the user has put it there. On a screen too small for it the dialog
// scrolls by the wheel, and the lists its scrolling brings under a pointer at
// rest change nothing either (ScrolledDialogWheelTest, run on such a screen).
#include "journey_fixture.h"
#include "journey_steps.h"
#include "own_screen.h"

#include "platform/ini_file.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <map>
#include <sstream>

using namespace journey;
using venmora::widgets::ComboBox;

namespace {

// Everything of the dialog a notch could change, by name: the entry of
// every list, the text of every box and label, the selected style, the
// font being chosen, and the units, material and roughness of every style
// in the working copy.
using Values = std::map<std::string, std::string>;

Values Snapshot(TDuctStyle &d)
{
    Values v;
    for (const ComboBox *cb : d.findChildren<ComboBox *>())
        v[cb->objectName().toStdString()] = cb->currentText().toStdString();
    for (const venmora::widgets::Edit *e : d.findChildren<venmora::widgets::Edit *>())
        v[e->objectName().toStdString()] = e->Text();
    for (const venmora::widgets::Label *l : d.findChildren<venmora::widgets::Label *>())
        v[l->objectName().toStdString()] = l->Caption();
    v["style"] = std::to_string(d.SelIndex);
    v["font"] = d.FontName + " " + std::to_string(d.FontSize);
    for (std::size_t i = 0; i < d.DuctStyleNames.size(); ++i) {
        std::ostringstream style;
        for (const std::vector<int> *units : {&d.DuctFlowUnits, &d.DuctLossUnits, &d.DuctVelocityUnits,
                                              &d.DuctLengthUnits, &d.DuctPressureUnits, &d.DuctTempUnits,
                                              &d.DuctMaterials})
            style << (*units)[i] << " ";
        style << d.DuctRoughnesses[i];
        v["style " + std::to_string(i) + " units, material, roughness"] = style.str();
    }
    return v;
}

// What differs between two snapshots, as "name: before -> after" lines.
std::string Changes(const Values &before, const Values &after)
{
    std::string out;
    for (const auto &[name, value] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != value)
            out += "\n  " + name + ": " + (was == before.end() ? "(none)" : was->second) + " -> " + value;
    }
    return out;
}

// The lists of the dialog, by what they choose.
std::vector<ComboBox *> Lists(TDuctStyle &d)
{
    return {d.CB_SZ, d.CB_FL, d.CB_FV, d.CB_LS, d.CB_TM, d.CB_PR, d.ZLIST, d.CB_SKN, d.CB_LAG, d.CBFontname,
            d.CBFontsize};
}

bool IsList(const QWidget *w) { return qobject_cast<const QComboBox *>(w) != nullptr; }

class WheelTest : public JourneyTest {};

// One notch over each list of the dialog, down and up, with the keys in the
// velocity box: nothing changes, and the keys stay where they were.
TEST_F(WheelTest, ANotchOverAListWithoutTheFocusChangesNothingInTheSettingsDialog)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        s.Need(s.Click(d.DVV), "the click into the velocity box did not arrive");
        s.Need(ExpectFocus(s, d.DVV, "a click into the velocity box"), "the velocity box has not the keys");
        for (ComboBox *cb : s.Gui([&d] { return Lists(d); })) {
            for (const bool up : {false, true}) {
                const std::string what = NameOf(cb) + (up ? ", wheel up" : ", wheel down");
                const Values before = s.Gui([&d] { return Snapshot(d); });
                s.Need(s.Wheel(s.Middle(cb), up), "the notch over " + what + " did not arrive");
                EXPECT_EQ(Changes(before, s.Gui([&d] { return Snapshot(d); })), "") << what;
                EXPECT_TRUE(s.Gui([&d] { return d.DVV->hasFocus(); }))
                    << what << " moved the focus to " << s.Gui([] { return NameOf(QApplication::focusWidget()); });
            }
        }
    });
}

// The list the user has put the focus on takes the wheel, one entry for a
// notch, as a pick; the list beside it does not.
TEST_F(WheelTest, AListWithTheFocusTakesTheWheel)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        OpenAndDismiss(s, d.CB_FV);
        s.Need(ExpectFocus(s, d.CB_FV, "Esc on the velocity unit list"), "the velocity unit list has not the keys");
        // A notch down picks the next entry, one up the one before.
        const int start = s.Gui([&d] { return d.CB_FV->currentIndex(); });
        const bool down = start + 1 < s.Gui([&d] { return d.CB_FV->count(); });
        const int next = down ? start + 1 : start - 1;
        const std::string label = s.Gui([&d] { return d.L_maxairve1->Caption(); });
        s.Need(s.Wheel(s.Middle(d.CB_FV), !down), "the first notch did not arrive");
        EXPECT_EQ(s.Gui([&d] { return d.CB_FV->currentIndex(); }), next);
        EXPECT_EQ(s.Gui([&d] { return d.DuctVelocityUnits[d.SelIndex]; }), next);
        EXPECT_NE(s.Gui([&d] { return d.L_maxairve1->Caption(); }), label);

        const Values before = s.Gui([&d] { return Snapshot(d); });
        s.Need(s.Wheel(s.Middle(d.CB_FL), false), "the notch over the flow unit list did not arrive");
        EXPECT_EQ(Changes(before, s.Gui([&d] { return Snapshot(d); })), "");
        EXPECT_TRUE(s.Gui([&d] { return d.CB_FV->hasFocus(); }));

        s.Need(s.Wheel(s.Middle(d.CB_FV), down), "the notch back did not arrive");
        EXPECT_EQ(s.Gui([&d] { return d.CB_FV->currentIndex(); }), start);
        EXPECT_EQ(s.Gui([&d] { return d.DuctVelocityUnits[d.SelIndex]; }), start);
        EXPECT_EQ(s.Gui([&d] { return d.L_maxairve1->Caption(); }), label);
    });
}

// The main window's style list: a notch over it while the flow box has the
// keys browses the flow history and leaves the style; once the user has put
// the focus on the list, a notch picks the next style.
TEST_F(WheelTest, TheMainWindowsStyleListTakesTheWheelOnlyWithTheFocus)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        s.Need(s.WaitForFocus(f.Q1), "the flow box has not the keys");
        const int style = s.Gui([&f] { return f.DuctStyleCB->currentIndex(); });
        s.Need(s.Gui([&f] { return f.DuctStyleCB->count(); }) > 1, "the main window has one duct style only");
        s.Need(s.Wheel(s.Middle(f.DuctStyleCB), false), "the notch over the style list did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.DuctStyleCB->currentIndex(); }), style);
        EXPECT_EQ(s.Gui([&f] { return f.DuctStyleIndex; }), style);
        EXPECT_TRUE(s.Gui([&f] { return f.Q1->hasFocus(); }));

        OpenAndDismiss(s, f.DuctStyleCB);
        s.Need(ExpectFocus(s, f.DuctStyleCB, "Esc on the style list"), "the style list has not the keys");
        const bool up = style + 1 >= s.Gui([&f] { return f.DuctStyleCB->count(); });
        const int next = up ? style - 1 : style + 1;
        // The window's wheel rests 100 ms after a notch.
        s.Need(s.WaitFor([&f] { return f.WheelReady; }), "the wheel did not come out of its rest");
        s.Need(s.Wheel(s.Middle(f.DuctStyleCB), up), "the notch over the focused style list did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.DuctStyleCB->currentIndex(); }), next);
        EXPECT_EQ(s.Gui([&f] { return f.DuctStyleIndex; }), next);
    });
}

// Presses `key` until `control` has the focus: the way a user walks to it
// by the keys (Tab, Shift+Tab), or once for its access key.
void FocusByKeys(Script &s, QWidget *control, const std::string &key)
{
    for (int press = 0; press < 40 && !s.Gui([control] { return control->hasFocus(); }); ++press)
        s.Need(s.Key(key), key + " did not arrive");
    s.Need(ExpectFocus(s, control, key), key + " did not bring the focus to " + NameOf(control));
}

// The entry one notch gives a list: the next one down, or up at the end.
bool NotchDown(Script &s, ComboBox *list)
{
    return s.Gui([list] { return list->currentIndex() + 1 < list->count(); });
}

// The pointer at rest over a list without the focus since a notch that
// passed it by: once the user has put the focus on it by the keys (Tab,
// Shift+Tab, its access key), as much an aim as a click, the next notch
// there picks its next entry.
TEST_F(WheelTest, AListGivenTheFocusByTheKeysUnderAPointerAtRestTakesTheWheel)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        // The list that the access key of the units' group gives the focus.
        s.Need(s.Click(d.DVV), "the click into the velocity box did not arrive");
        s.Need(s.Key("Alt+u"), "Alt+U did not arrive");
        s.Need(s.WaitFor([] { return IsList(QApplication::focusWidget()); }), "Alt+U put the focus on no list");
        ComboBox *list = s.Gui([] { return static_cast<ComboBox *>(QApplication::focusWidget()); });
        for (const char *key : {"Tab", "Shift+Tab", "Alt+u"}) {
            SCOPED_TRACE(std::string("the focus put on ") + NameOf(list) + " by " + key);
            s.Need(s.Click(d.DVV), "the click into the velocity box did not arrive");
            s.Need(ExpectFocus(s, d.DVV, "a click into the velocity box"), "the velocity box has not the keys");
            const QPoint over = s.Middle(list);
            const Values before = s.Gui([&d] { return Snapshot(d); });
            s.Need(s.Wheel(over, true), "the notch over the list without the focus did not arrive");
            EXPECT_EQ(Changes(before, s.Gui([&d] { return Snapshot(d); })), "");
            FocusByKeys(s, list, key);
            const int start = s.Gui([list] { return list->currentIndex(); });
            const bool down = NotchDown(s, list);
            s.Need(s.Wheel(over, !down), "the notch over the focused list did not arrive");
            EXPECT_EQ(s.Gui([list] { return list->currentIndex(); }), down ? start + 1 : start - 1);
        }
    });
}

// The main window's style list the same way: a notch over it with the focus
// in the flow box, Shift+Tab to the list, a notch with the pointer still.
TEST_F(WheelTest, TheMainWindowsStyleListGivenTheFocusByTheKeysTakesTheWheel)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        s.Need(s.WaitForFocus(f.Q1), "the flow box has not the keys");
        s.Need(s.Gui([&f] { return f.DuctStyleCB->count(); }) > 1, "the main window has one duct style only");
        const QPoint over = s.Middle(f.DuctStyleCB);
        const int style = s.Gui([&f] { return f.DuctStyleCB->currentIndex(); });
        s.Need(s.Wheel(over, true), "the notch over the style list did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.DuctStyleCB->currentIndex(); }), style);
        FocusByKeys(s, f.DuctStyleCB, "Shift+Tab");
        const bool down = NotchDown(s, f.DuctStyleCB);
        // The window's wheel rests 100 ms after a notch.
        s.Need(s.WaitFor([&f] { return f.WheelReady; }), "the wheel did not come out of its rest");
        s.Need(s.Wheel(over, !down), "the notch over the focused style list did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.DuctStyleCB->currentIndex(); }), down ? style + 1 : style - 1);
        EXPECT_EQ(s.Gui([&f] { return f.DuctStyleIndex; }), down ? style + 1 : style - 1);
    });
}

// The outlet tab shown by its access key puts the focus on its style list,
// under the pointer that rests where a notch passed the duct style list by:
// the program's move, not the user's aim. Notches there, and after the
// pointer has moved onto the list, change no style, and the stop stores the
// one the user left; once the user walks the focus off the list and back by
// the keys, a notch picks.
TEST_F(WheelTest, AListThatATabSwitchFocusesTakesTheWheelOnlyOnceTheUserFocusesIt)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    int style = -1;
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        s.Need(s.WaitForFocus(f.Q1), "the flow box has not the keys");
        s.Need(s.Gui([&f] { return f.KiguStyleCB->count(); }) > 3, "the main window has too few outlet styles");
        style = s.Gui([&f] { return f.KiguStyleCB->currentIndex(); });
        const QPoint over = s.Middle(f.DuctStyleCB);
        s.Need(s.Wheel(over, false), "the notch over the duct style list did not arrive");
        s.Need(s.Key("Alt+g"), "Alt+G did not arrive");
        s.Need(s.WaitFor([&f] { return f.PC_1->ActivePage() == f.TS_2; }), "Alt+G did not show the outlet tab");
        s.Need(ExpectFocus(s, f.KiguStyleCB, "Alt+G"), "the outlet style list has not the focus");
        s.Need(s.Gui([&f, over] { return QApplication::widgetAt(over) == f.KiguStyleCB; }),
               "the outlet style list does not lie under the resting pointer");
        const bool down = NotchDown(s, f.KiguStyleCB);
        for (const QPoint &at : {over, over, over + QPoint(3, 0), over + QPoint(6, 0)}) {
            s.Need(s.WaitFor([&f] { return f.WheelReady; }), "the wheel did not come out of its rest");
            s.Need(s.Wheel(at, !down), "a notch over the outlet style list did not arrive");
            EXPECT_EQ(s.Gui([&f] { return f.KiguStyleCB->currentIndex(); }), style)
                << "a notch at " << at.x() << "," << at.y() << " picked a style";
            EXPECT_EQ(s.Gui([&f] { return f.DiffuserStyleIndex; }), style);
        }
        FocusByKeys(s, f.Set_Button2, "Tab");
        FocusByKeys(s, f.KiguStyleCB, "Shift+Tab");
        const int next = down ? style + 1 : style - 1;
        s.Need(s.WaitFor([&f] { return f.WheelReady; }), "the wheel did not come out of its rest");
        s.Need(s.Wheel(over, !down), "the notch over the focused outlet style list did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.KiguStyleCB->currentIndex(); }), next);
        EXPECT_EQ(s.Gui([&f] { return f.DiffuserStyleIndex; }), next);
        s.Need(s.WaitFor([&f] { return f.WheelReady; }), "the wheel did not come out of its rest");
        s.Need(s.Wheel(over, down), "the notch back did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.DiffuserStyleIndex; }), style);
    });
    // The program's end writes the settings.
    form_.reset();
    EXPECT_EQ(venmora::IniFile(settings_).ReadInteger("Settings", "K_cnt", -1), style);
}

// On a screen too small for the dialog, 800 x 600 scaled by 1.5 (where this
// run has another, in a test program of its own): the body scrolls under
// the pointer.
class ScrolledDialogWheelTest : public JourneyTest {};

// Notches with the pointer at rest over the velocity unit list scroll the
// body to its end and back without changing any list; and once the list has
// the focus, notches that bring it under the resting pointer scroll on too.
TEST_F(ScrolledDialogWheelTest, NotchesOverTheScrolledDialogScrollItAndChangeNoList)
{
    JOURNEY_NEED_SESSION();
    if (!OnScreen("800x600", 144)) {
        RunOnScreen("800x600", 144);
        return;
    }
    WriteSettings("[Font]\nFont_Size=12\n");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        QScrollBar *bar = s.Gui([&d] { return d.DialogBody->verticalScrollBar(); });
        s.Need(s.Gui([bar] { return bar->maximum() > 0; }), "the dialog does not scroll on this screen");
        // One notch's scroll, in the body's pixels.
        const int step = s.Gui([bar] { return std::min(bar->singleStep() * QApplication::wheelScrollLines(), bar->pageStep()); });
        s.Need(step > 0, "the body scrolls by nothing");
        // The velocity unit list near the bottom of the body's view.
        const auto listNearTheBottom = [&] {
            s.Gui([&d, bar] {
                QWidget *view = d.DialogBody->viewport();
                const int listBottom = d.CB_FV->mapTo(d.DialogContent, QPoint(0, d.CB_FV->height())).y();
                bar->setValue(std::clamp(listBottom - view->height() + 2, 0, bar->maximum()));
            });
        };
        listNearTheBottom();
        const Values before = s.Gui([&d] { return Snapshot(d); });
        s.Need(!s.Gui([&d] { return IsList(QApplication::focusWidget()) && d.isAncestorOf(QApplication::focusWidget()); }),
               "a list has the focus at the dialog's opening");

        const QPoint over = s.Middle(d.CB_FV);
        s.Need(s.Gui([&d, over] { return QApplication::widgetAt(over) == d.CB_FV; }), "the velocity unit list is not in view");
        for (const bool up : {false, true}) {
            const int end = up ? 0 : s.Gui([bar] { return bar->maximum(); });
            for (int notch = 0; s.Gui([bar] { return bar->value(); }) != end; ++notch) {
                const int at = s.Gui([bar] { return bar->value(); });
                s.Need(notch < 100, "the body did not come to its end");
                s.Need(s.Wheel(over, up), "a notch did not arrive");
                const int now = s.Gui([bar] { return bar->value(); });
                EXPECT_EQ(now, up ? std::max(0, at - step) : std::min(end, at + step))
                    << (up ? "up" : "down") << " from " << at;
                EXPECT_EQ(Changes(before, s.Gui([&d] { return Snapshot(d); })), "")
                    << (up ? "up" : "down") << " from " << at;
                if (now == at)
                    break;
            }
        }

        // The list with the focus, and the pointer where the next notch's
        // scroll brings it: that notch scrolls, and the one after it, with
        // the list now under the resting pointer, goes on where it went.
        listNearTheBottom();
        OpenAndDismiss(s, d.CB_FV);
        s.Need(ExpectFocus(s, d.CB_FV, "Esc on the velocity unit list"), "the velocity unit list has not the keys");
        s.Gui([bar] { bar->setValue(0); });
        const int shift = s.Gui([bar, step] { return std::min(step, bar->maximum()); });
        const QPoint rest = s.Middle(d.CB_FV) - QPoint(0, shift);
        s.Need(s.Gui([&d, rest] {
                   return d.DialogBody->viewport()->rect().contains(d.DialogBody->viewport()->mapFromGlobal(rest));
               }),
               "the point the list scrolls to is out of view");
        const Values focused = s.Gui([&d] { return Snapshot(d); });
        s.Need(s.Wheel(rest, false), "the first notch did not arrive");
        EXPECT_EQ(s.Gui([bar] { return bar->value(); }), shift);
        s.Need(s.Gui([&d, rest] { return QApplication::widgetAt(rest) == d.CB_FV; }),
               "the notch did not bring the list under the pointer");
        s.Need(s.Wheel(rest, false), "the second notch did not arrive");
        EXPECT_EQ(Changes(focused, s.Gui([&d] { return Snapshot(d); })), "");
        EXPECT_TRUE(s.Gui([&d] { return d.CB_FV->hasFocus(); }));
        // Moved onto the list by the user, the pointer makes it take the
        // wheel.
        const int start = s.Gui([&d] { return d.CB_FV->currentIndex(); });
        const bool down = start + 1 < s.Gui([&d] { return d.CB_FV->count(); });
        s.Need(s.Wheel(rest + QPoint(2, 0), !down), "the notch after the move did not arrive");
        EXPECT_EQ(s.Gui([&d] { return d.CB_FV->currentIndex(); }), down ? start + 1 : start - 1);
    });
}

} // namespace
