// What a tab does after the settings dialog's Apply, with keys and clicks
// through the X server: the flow box is left as the calculation leaves it
// (its text selected, so that the next flow typed replaces it), also when
// Apply switches the window's stay-on-top state; the first style of a kind
// makes Calc and Enter in the flow box work as they do with any style, and
// fits the window to its values.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "gui/fit_check.h"

#include "dialogs/Style_name.h"
#include "platform/ini_file.h"

#include <QMessageBox>
#include <QWindow>

using namespace journey;
using venmora::widgets::Edit;
using venmora::widgets::ListBox;

namespace {

class AfterApplyTest : public JourneyTest {
protected:
    struct Tab {
        int index;
        Edit *flow;
        QWidget *calc;
        ListBox *list;
        QWidget *settings;
    };

    static Tab TabOf(TForm1 &f, int index)
    {
        if (index == 0)
            return {0, f.Q1, f.SP1, f.whl, f.Set_Button1};
        return {1, f.Q3, f.HSCal, f.hsbox, f.Set_Button2};
    }

    static QPoint RowPoint(Script &s, ListBox *list, int row)
    {
        return s.Gui(
            [list, row] { return list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center()); });
    }

    // Apply by its access key; the dialog closes and the tab calculates.
    static void Apply(Script &s, const Tab &t)
    {
        s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Apply did not close the dialog");
        ExpectFocus(s, t.flow, "Apply");
    }

    // New, and the name it proposes taken with Return: the style is
    // listed, and the keys are the settings dialog's again (a window manager
    // hands them back a moment after the name dialog has gone).
    static void NewStyle(Script &s, TDuctStyle &d)
    {
        s.Need(s.Click(d.NewBTN), "the click on New did not arrive");
        s.Need(s.WaitForModal<TDuctStyle2>() != nullptr, "the name dialog did not open: " + s.ModalReport());
        s.Need(s.Key("Return"), "Return did not reach the name dialog");
        s.Need(s.WaitFor([&] { return Script::ModalWidget() == &d && d.SGN->RowCount() == 1; }),
               "the new style is not in the list");
        s.Need(s.WaitForKeys(&d), "the settings dialog did not take the keys back: " +
                                      s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                                      s.XFocusName());
    }

    // Answers the start-up's notice that a kind has no style.
    static void AnswerNoStyleNotice(Script &s)
    {
        auto *box = s.WaitForModal<QMessageBox>();
        s.Need(box != nullptr, "no notice of a kind without styles: " + s.ModalReport());
        WaitUntilPlaced(s, box);
        const QPointer<QMessageBox> answered(box);
        s.Need(s.Click(s.Gui([box] { return static_cast<QWidget *>(box->button(QMessageBox::Ok)); })),
               "the click on OK did not arrive");
        s.Need(s.WaitFor([answered] { return !answered; }), "the notice stayed");
    }

    // The flow typed into the duct tab and the candidate `size` picked with
    // a click: every value of the properties panel shows whole.
    static void ExpectThePickWhole(Script &s, TForm1 &f, const std::string &flow, const std::string &size)
    {
        const Tab t = TabOf(f, 0);
        s.Need(s.Click(t.flow), "the click on the flow box did not arrive");
        EnterFlow(s, t, flow, "a click");
        const int row = s.Gui([&] {
            const std::vector<std::string> items = t.list->Items();
            return static_cast<int>(std::find(items.begin(), items.end(), size) - items.begin());
        });
        s.Need(row < s.Gui([&] { return t.list->Count(); }), size + " is no candidate");
        s.Need(s.ClickAt(RowPoint(s, t.list, row)), "the click on " + size + " did not arrive");
        s.Need(s.WaitFor([&] { return !f.E_dp->Text().empty(); }), "the pick filled no value");
        for (venmora::widgets::Edit *e : {f.E_as, f.E_wv, f.E_ap, f.E_dp, f.E_aq, f.E_fai, f.M_wv})
            EXPECT_TRUE(s.Gui([e] { return fit_check::ShowsWhole(*e); }))
                << e->objectName().toStdString() << " shows " << s.Gui([e] {
                       const auto *box = dynamic_cast<const venmora::widgets::ValueBox *>(e);
                       return (box ? box->ShownText() : e->text()).toStdString();
                   }) << " of " << s.Gui([e] { return e->Text(); }) << " at " << flow << ", " << size;
    }

    // A flow typed and entered gives that flow's candidates; a message box
    // that the flow brought up is reported and answered.
    static void EnterFlow(Script &s, const Tab &t, const std::string &flow, const std::string &after)
    {
        SCOPED_TRACE("the flow " + flow + " typed after " + after);
        s.Need(s.Type(flow + "\n"), "the flow did not arrive");
        const bool listed = s.WaitFor([&] {
            return (t.flow->Text() == flow && t.list->Count() > 0) || Script::ModalWidget() != nullptr;
        });
        if (auto *box = s.Gui([] { return dynamic_cast<QMessageBox *>(Script::ModalWidget()); })) {
            ADD_FAILURE() << "the flow box reads " << s.Gui([&] { return t.flow->Text(); }) << " and the message \""
                          << s.Gui([box] { return box->text().toStdString(); }) << "\" shows";
            s.Need(s.Key("Return"), "Return did not reach the message box");
            throw ScriptEnd{};
        }
        EXPECT_TRUE(listed) << "the flow box reads " << s.Gui([&] { return t.flow->Text(); }) << " with "
                            << s.Gui([&] { return t.list->Count(); }) << " candidates";
    }
};

// Type 1000 and Enter, open the dialog, switch View on Top (on from the duct
// tab, off again from the outlet tab), Apply, type 2000 and Enter: 2000 is
// the flow, not "10002000".
TEST_F(AfterApplyTest, TheNextFlowTypedReplacesTheOneBeforeAlsoWhenApplySwitchesViewOnTop)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        for (const int index : {0, 1}) {
            const Tab t = TabOf(f, index);
            SCOPED_TRACE(index == 0 ? "duct tab" : "outlet tab");
            if (index == 1)
                ShowTabByClick(s, f, 1);
            s.Need(s.Click(t.flow), "the click on the flow box did not arrive");
            EnterFlow(s, t, "1000", "a click");
            TDuctStyle &d = OpenSettingsWithClick(s, t.settings);
            const bool onTop = index == 0;
            s.Need(s.Click(d.CB_VT), "the click on View on Top did not arrive");
            s.Need(s.WaitFor([&] { return d.CB_VT->Checked() == onTop; }), "the click did not switch View on Top");
            Apply(s, t);
            // The window system is told too, not only the widget.
            EXPECT_TRUE(s.WaitFor([&] {
                return f.StayOnTop() == onTop &&
                       f.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint) == onTop;
            })) << "the window's stay-on-top state";
            EXPECT_TRUE(s.Gui([&] { return t.flow->selectedText() == t.flow->text(); }))
                << "after Apply the flow box shows " << s.Gui([&] { return t.flow->Text(); }) << " with \""
                << s.Gui([&] { return t.flow->selectedText().toStdString(); }) << "\" selected";
            EnterFlow(s, t, "2000", "Apply");
        }
    });
}

// Started without any style of either kind (the start-up says so): a flow
// typed calculates nothing. The first style made with New and applied lists
// the candidates, and from then on Calc and Enter in the flow box calculate
// as with any style.
TEST_F(AfterApplyTest, TheFirstStyleOfAKindTurnsCalcAndEnterOn)
{
    JOURNEY_NEED_SESSION();
    for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Defu_default_en.cfg"})
        QFile::remove(QString::fromStdString(prog_ + "/" + name));
    WriteSettings("");
    Script s;
    s.Run([&] {
        PostStart(s);
        // The start-up's notices that no style is registered, one per kind.
        for (int kind = 0; kind < 2; ++kind)
            AnswerNoStyleNotice(s);
        TForm1 &f = WaitForWindow(s);
        s.MoveOnto(&f);
        s.Need(s.WaitForKeys(&f), "the main window did not become active");
        for (const int index : {0, 1}) {
            const Tab t = TabOf(f, index);
            SCOPED_TRACE(index == 0 ? "duct tab" : "outlet tab");
            if (index == 1)
                ShowTabByClick(s, f, 1);
            s.Need(s.Click(t.flow), "the click on the flow box did not arrive");
            s.Need(s.Type("1000\n"), "the flow did not arrive");
            EXPECT_EQ(s.Gui([&] { return t.list->Count(); }), 0) << "candidates without a style";

            TDuctStyle &d = OpenSettingsWithClick(s, t.settings);
            NewStyle(s, d);
            Apply(s, t);
            EXPECT_TRUE(s.WaitFor([&] { return t.list->Count() > 0; })) << "Apply listed no candidates";

            // The flow as it stands, not edited: a candidate picked, then
            // Enter in the flow box, then Calc, each calculate again (which
            // drops the pick).
            EXPECT_TRUE(s.Gui([&] { return t.calc->isEnabled(); })) << "Calc is disabled with a style and a flow";
            const auto pickFirst = [&] {
                s.Need(s.ClickAt(RowPoint(s, t.list, 0)), "the click on a candidate did not arrive");
                s.Need(s.WaitFor([&] { return t.list->ItemIndex() == 0; }), "the click picked no candidate");
            };
            const auto calculated = [&] { return t.list->ItemIndex() == -1 && t.list->Count() > 0; };
            pickFirst();
            s.Need(s.Click(t.flow), "the click on the flow box did not arrive");
            s.Need(s.Key("Return"), "Return did not arrive");
            EXPECT_TRUE(s.WaitFor(calculated)) << "Enter in the flow box calculated nothing";
            pickFirst();
            s.Need(s.Click(t.calc), "the click on Calc did not arrive");
            EXPECT_TRUE(s.WaitFor(calculated)) << "Calc calculated nothing";
        }
    });
}

// Started without a duct style (the start-up says so), the window is fitted
// to no duct style's values. The first one made with New and applied (by
// its access key, right after the name dialog) fits it to its values as a
// restart does: at 1000 m³/h the pick of 400x200 shows its dynamic pressure
// whole ("0.00…" before), and every value shows whole at the typical flows.
// Saved, and the window closed as the user closes it, the width is stored,
// and the next start keeps it.
TEST_F(AfterApplyTest, TheFirstDuctStyleFitsTheWindowToItsValuesForGood)
{
    JOURNEY_NEED_SESSION();
    for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Duct_default_jp.cfg"})
        QFile::remove(QString::fromStdString(prog_ + "/" + name));
    WriteSettings("");
    Script s;
    int fitted = 0;
    s.Run([&] {
        PostStart(s);
        AnswerNoStyleNotice(s);
        TForm1 &f = WaitForWindow(s);
        s.MoveOnto(&f);
        s.Need(s.WaitForKeys(&f), "the main window did not become active");
        const int before = s.Gui([&f] { return f.width(); });
        const Tab t = TabOf(f, 0);
        TDuctStyle &d = OpenSettingsWithClick(s, t.settings);
        NewStyle(s, d);
        Apply(s, t);
        WaitUntilPlaced(s, &f);
        fitted = s.Gui([&f] { return f.width(); });
        EXPECT_GT(fitted, before) << "the window kept the width of no duct style";
        ExpectThePickWhole(s, f, "1000", "400x200");
        // The style kept in the settings file, for the next start.
        TDuctStyle &again = OpenSettingsWithClick(s, t.settings);
        s.Need(s.Click(again.Set_Save), "the click on Save did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Save did not close the dialog");
        EXPECT_EQ(s.Gui([&f] { return f.width(); }), fitted) << "Save with nothing new";
        const std::vector<std::string> cut = s.Gui([&f] { return fit_check::TypicalResultsCut(f); });
        EXPECT_TRUE(cut.empty()) << fit_check::Joined(cut);
    });
    // Closed, and started again.
    ASSERT_TRUE(form_);
    const int outer = form_->frameGeometry().width();
    form_.reset();
    EXPECT_EQ(venmora::IniFile(settings_).ReadInteger("Window", "Width", -1), outer);
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        EXPECT_EQ(s.Gui([&f] { return f.width(); }), fitted) << "the next start";
        ExpectThePickWhole(s, f, "1000", "400x200");
    });
}

} // namespace
