// Text beyond ASCII, typed and pasted through the X server as a Japanese
// user's input method and clipboard give it: full-width digits, signs and
// letters in the number boxes read as the number they show; a long name with
// a character beyond U+FFFF is kept by the name dialog as the grid and the
// style files keep it.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "dialogs/Style_name.h"
#include "styles/style_name.h"

#include <QClipboard>
#include <QInputMethodEvent>

#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <vector>

using namespace journey;
using venmora::widgets::Edit;
using venmora::widgets::ListBox;

namespace {

// Keys for characters the server's keyboard has none for: spare key codes
// give them while the object lives, as the layout of an input method would.
// Qt learns of the new map before any key that follows.
class ExtraKeys {
public:
    ExtraKeys(const std::string &display, const std::u32string &characters) : wanted_(characters.size())
    {
        display_ = XOpenDisplay(display.c_str());
        if (!display_)
            return;
        int low = 0, high = 0, perCode = 0;
        XDisplayKeycodes(display_, &low, &high);
        KeySym *map = XGetKeyboardMapping(display_, static_cast<KeyCode>(low), high - low + 1, &perCode);
        std::size_t next = 0;
        for (int code = high; code >= low && next < characters.size(); --code) {
            bool spare = true;
            for (int i = 0; i < perCode; ++i)
                spare = spare && map[(code - low) * perCode + i] == NoSymbol;
            if (!spare)
                continue;
            KeySym sym = 0x01000000 + characters[next];
            XChangeKeyboardMapping(display_, code, 1, &sym, 1);
            codes_.push_back(code);
            names_[characters[next]] = Name(characters[next]);
            ++next;
        }
        XFree(map);
        XSync(display_, False);
    }
    ~ExtraKeys()
    {
        if (!display_)
            return;
        for (int code : codes_) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(display_, code, 1, &none, 1);
        }
        XCloseDisplay(display_);
    }
    ExtraKeys(const ExtraKeys &) = delete;
    ExtraKeys &operator=(const ExtraKeys &) = delete;

    // Every character given has a key.
    bool Ready() const { return display_ && names_.size() == wanted_; }

    // Types `text`: ASCII as the keyboard has it, the rest by the keys given.
    bool Type(Script &s, const std::u32string &text) const
    {
        for (const char32_t c : text) {
            const auto it = names_.find(c);
            const bool ok = c < 0x80 ? s.Type(std::string(1, static_cast<char>(c)))
                                     : it != names_.end() && s.Key(it->second);
            if (!ok)
                return false;
        }
        return true;
    }

private:
    static std::string Name(char32_t c)
    {
        char name[16];
        std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(c));
        return name;
    }

    std::size_t wanted_;
    Display *display_ = nullptr;
    std::vector<int> codes_;
    std::map<char32_t, std::string> names_;
};

std::u32string Wide(const std::u32string &ascii)
{
    std::u32string out;
    for (const char32_t c : ascii)
        out += c == U' ' ? U'\u3000' : c + 0xFEE0;
    return out;
}

std::string Utf8(const std::u32string &text) { return QString::fromUcs4(text.data(), text.size()).toStdString(); }

std::vector<std::string> Items(Script &s, ListBox *list)
{
    return s.Gui([list] {
        std::vector<std::string> out;
        for (int i = 0; i < list->Count(); ++i)
            out.push_back(list->ItemText(i));
        return out;
    });
}

class WideTextTest : public JourneyTest {};

// What an input method gives for "1000", a formula and a number with a
// point, typed, committed and pasted into the flow boxes of both tabs and
// into an entry of the settings dialog: the box shows the number's ASCII
// form, and the candidates are those of the number typed in ASCII.
TEST_F(WideTextTest, FullWidthFormsInTheNumberBoxesReadAsTheNumberTheyShow)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", 1);
    const std::u32string flow = Wide(U"1000"), formula = Wide(U"(300+200)*2"), velocity = Wide(U"7.5 ");
    ExtraKeys keys(Session()->Name(), Wide(U"0123456789()+*. "));
    XTEST_NEED(keys.Ready(), "no spare key codes on the X server");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        for (const int tab : {0, 1}) {
            SCOPED_TRACE(tab == 0 ? "duct tab" : "outlet tab");
            Edit *box = tab == 0 ? f.Q1 : f.Q3;
            ListBox *list = tab == 0 ? f.whl : f.hsbox;
            if (tab == 1)
                ShowTabByClick(s, f, 1);
            s.Need(s.Click(box), "the click on the flow box did not arrive");
            s.Need(s.Type("1000\n"), "the flow did not arrive");
            s.Need(s.WaitFor([list] { return list->Count() > 0; }), "no candidates for 1000");
            const std::vector<std::string> expected = Items(s, list);

            const auto enter = [&](const std::string &how, const std::function<void()> &give) {
                SCOPED_TRACE(how);
                s.Need(s.Key("Control+a") && s.Key("Delete"), "the keys did not reach the flow box");
                s.Need(s.WaitFor([&] { return box->Text().empty() && list->Count() == 0; }), "the box kept its text");
                give();
                s.Need(s.Key("Return"), "Return did not arrive");
                EXPECT_TRUE(s.WaitFor([&] { return list->Count() > 0; }))
                    << "no candidates; the box reads " << s.Gui([&] { return box->Text(); });
                EXPECT_EQ(s.Gui([&] { return box->Text(); }), "1000");
                EXPECT_EQ(Items(s, list), expected);
            };
            enter("typed", [&] { s.Need(keys.Type(s, flow), "the keys did not arrive"); });
            enter("a formula typed", [&] { s.Need(keys.Type(s, formula), "the keys did not arrive"); });
            enter("committed by an input method", [&] {
                s.Gui([&] {
                    QInputMethodEvent commit;
                    commit.setCommitString(QString::fromStdU32String(flow));
                    QCoreApplication::sendEvent(box, &commit);
                });
            });
            enter("pasted", [&] {
                s.Gui([&] { QApplication::clipboard()->setText(QString::fromStdU32String(flow)); });
                s.Need(s.Key("Control+v"), "Ctrl+V did not arrive");
            });
        }

        // An entry of the settings dialog stores the number shown.
        TDuctStyle *d = &OpenSettingsWithClick(s, f.Set_Button2);
        s.Need(s.Click(d->e_hdv), "the click on the velocity did not arrive");
        s.Need(s.Key("Control+a"), "Ctrl+A did not arrive");
        s.Need(keys.Type(s, velocity), "the keys did not arrive");
        EXPECT_EQ(s.Gui([&] { return d->e_hdv->Text(); }), "7.5 ");
        EXPECT_DOUBLE_EQ(s.Gui([&] { return d->DiffuserVelocities[d->SelIndex]; }), 7.5);
        s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
    });
}

// 254 "m", an emoji and "yyyyy", pasted into the name of a new style and
// typed into the name of a renamed one: both keep the first 254 units and
// the mark, as a cell of the grid and a style file do, and never half of
// the emoji.
TEST_F(WideTextTest, TheNameDialogCutsANameAsTheGridAndTheStyleFilesDo)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("");
    const char32_t emoji = U'\U0001F600';
    const std::u32string typed = std::u32string(254, U'm') + emoji + U"yyyyy";
    const std::string kept = venmora::BoundStyleName(Utf8(typed));
    ASSERT_EQ(kept, std::string(254, 'm') + "\xE2\x80\xA6");
    ExtraKeys keys(Session()->Name(), std::u32string(1, emoji));
    XTEST_NEED(keys.Ready(), "no spare key codes on the X server");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        for (QWidget *button : {static_cast<QWidget *>(d.NewBTN), static_cast<QWidget *>(d.RenameBTN)}) {
            const bool pasted = button == d.NewBTN;
            SCOPED_TRACE(pasted ? "pasted into a new style's name" : "typed into a renamed style's name");
            s.Need(s.Click(button), "the click on " + NameOf(button) + " did not arrive");
            auto *name = s.WaitForModal<TDuctStyle2>();
            s.Need(name != nullptr, "the name dialog did not open: " + s.ModalReport());
            s.Need(s.Key("Control+a"), "Ctrl+A did not arrive");
            const std::u32string first = pasted ? typed : std::u32string(254, U'm');
            s.Gui([&] { QApplication::clipboard()->setText(QString::fromStdU32String(first)); });
            s.Need(s.Key("Control+v"), "Ctrl+V did not arrive");
            if (!pasted)
                s.Need(keys.Type(s, typed.substr(254)), "the keys did not arrive");
            s.Need(s.Key("Return"), "Return did not arrive");
            s.Need(s.WaitFor([&] { return Script::ModalWidget() == &d; }) && s.WaitForKeys(&d),
                   "the name dialog did not close");
            EXPECT_TRUE(s.Gui([&] { return d.DuctStyleNames[d.SelIndex] == kept; }))
                << "stored " << s.Gui([&] { return d.DuctStyleNames[d.SelIndex]; }).substr(250);
            EXPECT_TRUE(s.Gui([&] { return d.SGN->Cell(d.SelIndex) == kept; }))
                << "shown " << s.Gui([&] { return d.SGN->Cell(d.SelIndex); }).substr(250);
        }
        s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
    });
}

} // namespace
