// A key pressed with Alt that is no access key of the window changes no
// drop-down list that has the focus: the letter does not pick the entry it
// starts, as it would without Alt, neither the style lists of the main
// window (which would store the style picked) nor any list of the settings
// dialog. Nor does it type into a box; AltGr types there as ever.
#include "journey_fixture.h"
#include "journey_steps.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QTabBar>

#include <cctype>
#include <functional>
#include <set>

using namespace journey;
using venmora::widgets::ComboBox;
using venmora::widgets::Edit;

namespace {

// The access keys of a window: the letters marked with "&" in its buttons,
// group boxes, labels and tabs (lower case).
std::set<char> AccessKeys(QWidget *window)
{
    std::set<char> keys;
    const auto add = [&keys](const QString &text) {
        for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
             i = text.indexOf(QLatin1Char('&'), i + 2))
            if (text.at(i + 1) != QLatin1Char('&') && text.at(i + 1).unicode() < 128)
                keys.insert(static_cast<char>(std::tolower(text.at(i + 1).unicode())));
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(g->title());
        else if (auto *l = qobject_cast<QLabel *>(w))
            add(l->text());
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                add(t->tabText(i));
    }
    return keys;
}

// A letter or digit that starts an entry of the list other than its
// current one and is no access key of its window: typed alone, it would
// pick that entry. 0 when the list has none.
char PickingKey(ComboBox *cb)
{
    const std::set<char> keys = AccessKeys(cb->window());
    for (int i = 0; i < cb->count(); ++i) {
        const QString text = cb->itemText(i);
        if (i == cb->currentIndex() || text.isEmpty() || text.at(0).unicode() >= 128)
            continue;
        const char c = static_cast<char>(std::tolower(text.at(0).unicode()));
        if (std::isalnum(static_cast<unsigned char>(c)) && !keys.count(c))
            return c;
    }
    return 0;
}

// Two letters and a digit that are no access keys of `window`; fewer when
// it has none such.
std::string NoAccessKeys(QWidget *window)
{
    const std::set<char> keys = AccessKeys(window);
    std::string letters, digit;
    for (const char c : std::string("qwzjxkvy"))
        if (!keys.count(c) && letters.size() < 2)
            letters += c;
    for (const char c : std::string("5738"))
        if (!keys.count(c) && digit.empty())
            digit = c;
    return letters + digit;
}

class AltKeysTest : public JourneyTest {
protected:
    // Two letters and a digit with Alt and a letter with Meta (the logo
    // key), none an access key of the window, pressed in box `e`, which has
    // the keys: the box reads as before, with the keys, and `stored` (what
    // the box feeds) gives what it gave before.
    static void AltKeysTypeNothing(Script &s, QLineEdit *e, const std::function<std::string()> &stored)
    {
        SCOPED_TRACE(NameOf(e));
        s.Need(ExpectFocus(s, e, "the way into it"), NameOf(e) + " has not the keys");
        const std::string keys = s.Gui([e] { return NoAccessKeys(e->window()); });
        s.Need(keys.size() == 3, "every key tried is an access key of " + NameOf(e->window()));
        const auto text = [e] { return e->text().toStdString(); };
        const std::string before = s.Gui(text);
        const std::string storedBefore = s.Gui(stored);
        // The digit first: typed after a number, it would make another.
        for (const std::string &combo : {"Alt+" + keys.substr(2, 1), "Alt+" + keys.substr(0, 1),
                                         "Alt+" + keys.substr(1, 1), "Super_L+" + keys.substr(0, 1)}) {
            SCOPED_TRACE(combo);
            s.Need(s.Key(combo), "the key did not arrive");
            EXPECT_EQ(s.Gui(text), before);
            EXPECT_EQ(s.Gui(stored), storedBefore);
            ExpectFocus(s, e, combo);
        }
    }

    // The list with the focus (opened with a click, closed with Esc), then
    // Alt and the letter that would pick another entry: the list keeps its
    // entry and the focus.
    static void AltLetterChangesNothing(Script &s, ComboBox *cb)
    {
        SCOPED_TRACE(NameOf(cb));
        const char key = s.Gui([cb] { return PickingKey(cb); });
        s.Need(key != 0, "no letter picks another entry of " + NameOf(cb));
        SCOPED_TRACE(std::string("Alt+") + key);
        OpenAndDismiss(s, cb);
        s.Need(ExpectFocus(s, cb, "Esc on the list"), NameOf(cb) + " has not the keys");
        const int before = s.Gui([cb] { return cb->currentIndex(); });
        s.Need(s.Key(std::string("Alt+") + key), "the key did not arrive");
        EXPECT_EQ(s.Gui([cb] { return cb->currentIndex(); }), before)
            << "picked " << s.Gui([cb] { return cb->currentText().toStdString(); });
        ExpectFocus(s, cb, "the key");
    }
};

TEST_F(AltKeysTest, AnAltLetterThatIsNoAccessKeyPicksNothingInAList)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        {
            SCOPED_TRACE("duct tab");
            AltLetterChangesNothing(s, f.DuctStyleCB);
            EXPECT_EQ(s.Gui([&f] { return f.DuctStyleIndex; }), 0) << "another duct style in force";
        }
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        // The inch-pound style, whose length list shows "ft, in": the other
        // entry starts with no access key. (The temperature list's entries
        // start with "°", which no letter picks.)
        const int inch = s.Gui([&d] { return d.SGN->RowCount() - 1; });
        SelectStyle(s, d, inch);
        s.Need(s.WaitFor([&d] { return d.CB_SZ->currentIndex() == 1; }), "the click did not show the inch-pound style");
        for (ComboBox *cb : {d.ZLIST, d.CB_SZ, d.CB_FL, d.CB_FV, d.CB_LS, d.CB_PR, d.CB_LAG, d.CB_SKN, d.CBFontname,
                             d.CBFontsize})
            AltLetterChangesNothing(s, cb);
        s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Cancel did not close the dialog");
        {
            SCOPED_TRACE("outlet tab");
            ShowTabByClick(s, f, 1);
            AltLetterChangesNothing(s, f.KiguStyleCB);
            EXPECT_EQ(s.Gui([&f] { return f.DiffuserStyleIndex; }), 0) << "another outlet style in force";
        }
    });
}

// A letter or digit pressed with Alt (or Meta) that is no access key of the
// window types nothing into a box that has the focus (the line edit would
// insert it): neither the flow box of either tab, whose results it would
// clear, nor a value box of the settings dialog, which would store what it
// then reads, nor the name being typed into the style list. The access
// keys still answer from each.
TEST_F(AltKeysTest, AnAltLetterThatIsNoAccessKeyTypesNothingInABox)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        for (const int tab : {0, 1}) {
            SCOPED_TRACE(tab == 0 ? "duct tab" : "outlet tab");
            Edit *flow = tab == 0 ? f.Q1 : f.Q3;
            venmora::widgets::ListBox *results = tab == 0 ? f.whl : f.hsbox;
            if (tab == 1) {
                // The tab's access key, from the flow box of the other.
                s.Need(s.Key("Alt+g"), "Alt+G did not arrive");
                s.Need(s.WaitFor([&f] { return f.PC_1->ActivePage() == f.TS_2; }), "Alt+G did not show the outlet tab");
            }
            s.Need(s.Click(flow), "the click on the flow box did not arrive");
            s.Need(s.Type("1000\n"), "the flow did not arrive");
            s.Need(s.WaitFor([results] { return results->Count() > 0; }), "the flow gave no results");
            AltKeysTypeNothing(s, flow, [results] { return std::to_string(results->Count()) + " results"; });
            EXPECT_EQ(s.Gui([flow] { return flow->Text(); }), "1000");
        }
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button2);
        const double velocity = s.Gui([&d] { return d.DiffuserVelocities[0]; });
        s.Need(s.Click(d.e_hdv), "the click on the velocity did not arrive");
        AltKeysTypeNothing(s, d.e_hdv, [&d] { return std::to_string(d.DiffuserVelocities[d.SelIndex]); });
        TypeIntoCell(s, d, 0, "Typed");
        QLineEdit *cell = s.Gui([&d] { return CellEditor(d); });
        AltKeysTypeNothing(s, cell, [&d] { return d.SGN->Cell(0); });
        // Apply's access key, from the name.
        s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Alt+A did not close the dialog");
        EXPECT_EQ(s.Gui([&f] { return f.KiguStyleCB->ItemText(0); }), "Typed");
        EXPECT_EQ(s.Gui([&f] { return f.DiffuserVelocities[0]; }), velocity);
    });
}

// AltGr (the right Alt key of a German keyboard) types the third character
// of a key into a box as ever, "@" on Q and "[" on 8: the toolkit reports no
// Alt for it. Alt with a key that edits (Backspace) edits as ever.
TEST_F(AltKeysTest, AltGrTypesItsCharacterAndAltEditsAsEver)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        s.Need(s.Click(f.Q1), "the click on the flow box did not arrive");
        s.Need(ExpectFocus(s, f.Q1, "the click"), "the flow box has not the keys");
        s.Need(s.Type("1000"), "the flow did not arrive");
        s.Need(s.Key("Alt+BackSpace"), "Alt+BackSpace did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "100");
        struct German {
            xtest::XSession &x;
            const bool set = x.SetKeyboardLayout("de");
            ~German() { x.SetKeyboardLayout("us"); }
        } german{s.X()};
        s.Need(german.set, "the German layout could not be set");
        s.Need(s.Key("ISO_Level3_Shift+q") && s.Key("ISO_Level3_Shift+8"), "AltGr did not arrive");
        EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "100@[");
    });
}

} // namespace
