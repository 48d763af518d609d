// A key pressed with Alt that is no access key of the window changes no
// drop-down list that has the focus: the letter does not pick the entry it
// starts, as it would without Alt, neither the style lists of the main
// window (which would store the style picked) nor any list of the settings
// dialog.
#include "journey_fixture.h"
#include "journey_steps.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>

#include <cctype>
#include <set>

using namespace journey;
using venmora::widgets::ComboBox;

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

class AltKeysTest : public JourneyTest {
protected:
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
        s.Need(ExpectFocus(s, cb, "Esc on the list"), NameOf(cb) + " has not the focus");
        s.Need(s.WaitForKeys(cb), NameOf(cb) + " has not the keys through the server");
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
        const QPoint row = s.Gui([&d, inch] {
            d.SGN->scrollToItem(d.SGN->item(inch, 0));
            return d.SGN->viewport()->mapToGlobal(d.SGN->visualItemRect(d.SGN->item(inch, 0)).center());
        });
        s.Need(s.ClickAt(row), "the click on the style list did not arrive");
        s.Need(s.WaitFor([&d, inch] { return d.SelIndex == inch && d.CB_SZ->currentIndex() == 1; }),
               "the click did not show the inch-pound style");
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

} // namespace
