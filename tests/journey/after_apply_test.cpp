// What a tab does after the settings dialog's Apply, with keys and clicks
// through the X server: the flow box is left as the calculation leaves it
// (its text selected, so that the next flow typed replaces it), also when
// Apply switches the window's stay-on-top state.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "dialogs/Style_name.h"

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

    static TDuctStyle &OpenSettings(Script &s, const Tab &t)
    {
        s.Need(s.Click(t.settings), "the click on the settings button did not arrive");
        TDuctStyle *d = s.WaitForModal<TDuctStyle>();
        s.Need(d != nullptr, "the settings dialog did not open: " + s.ModalReport());
        WaitUntilPlaced(s, d);
        return *d;
    }

    // Apply by its access key; the dialog closes and the tab calculates.
    static void Apply(Script &s, const Tab &t)
    {
        s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Apply did not close the dialog");
        ExpectFocus(s, t.flow, "Apply");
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
            TDuctStyle &d = OpenSettings(s, t);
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

} // namespace
