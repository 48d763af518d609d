// Every way a value reaches a box of the settings dialog stores it as the
// user meant: typed, pasted with Ctrl+V, pasted from the box's context menu,
// pasted with the middle button from text selected in another program,
// dropped from another program, taken back or brought again with Undo and
// Redo from the menu and by keys. A temperature beyond its range is
// reported once, and the bound the dialog writes in its place is what the
// style holds and what Save writes.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "x11/text_source.h"

#include <QKeySequence>
#include <QMessageBox>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace journey;
using venmora::widgets::Edit;

namespace {

enum class Route { Typed, CtrlV, MenuPaste, MiddleClick, Drop, MenuUndo, KeyUndo, MenuRedo, KeyRedo };

const char *RouteName(Route r)
{
    switch (r) {
    case Route::Typed: return "typed";
    case Route::CtrlV: return "Ctrl+V";
    case Route::MenuPaste: return "Paste from the context menu";
    case Route::MiddleClick: return "a middle click";
    case Route::Drop: return "a drop";
    case Route::MenuUndo: return "Undo from the context menu";
    case Route::KeyUndo: return "Ctrl+Z";
    case Route::MenuRedo: return "Redo from the context menu";
    case Route::KeyRedo: return "Ctrl+Shift+Z";
    }
    return "?";
}

// One value entered into one box of its own style (each case works on the
// style of its own row, so that what Save writes shows every case).
struct Case {
    int kind;                    // 0 duct styles, 1 outlet styles
    Edit *TDuctStyle::*box;
    Route route;
    std::string text;            // what the route brings in
    double stored;               // what the style must hold then, in base units
    double shown;                // what the box must read then, and Save write
    int messages;                // the range messages the route brings up
    int field;                   // the style line's field that holds the value
    int tempUnit = 0;            // of the case's duct style: 0 °C, 1 °F
};

// Undo and Redo take back or bring again a value pasted over the one the
// style had: this one.
constexpr char kPastedFirst[] = "55";

std::string DuctLine(int row, int tempUnit)
{
    // The material "other...", so that the roughness takes typing; the
    // record holds each value in the style's own unit.
    std::ostringstream out;
    out << "  " << row << ",\"Case " << row << "\",  5,  10.00,   1.00,   4.00,   0.15,101.32500,  30.00, 20.00, 0, 0, "
        << "0, 0, 0, " << tempUnit;
    return out.str();
}

std::string OutletLine(int row)
{
    std::ostringstream out;
    out << "  " << row << ",\"Case " << row << "\",  75.00,   2.50,   6.00, 0, 0, 0, 0";
    return out.str();
}

// The records of a style-list section of the settings file, split at their
// commas (the names hold none).
std::vector<std::vector<std::string>> SavedStyles(const std::string &settings, const std::string &section)
{
    std::ifstream in(settings);
    std::string line;
    bool inside = false;
    std::vector<std::vector<std::string>> styles;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inside || eq == std::string::npos)
            continue;
        std::vector<std::string> fields;
        std::stringstream rest(line.substr(eq + 1));
        for (std::string field; std::getline(rest, field, ',');)
            fields.push_back(field);
        styles.push_back(fields);
    }
    return styles;
}

class ValueRoutesTest : public JourneyTest {
protected:
    // The box with the keys, its whole text selected.
    static void SelectAllOf(Script &s, Edit *e)
    {
        s.Need(s.Click(e), "the click on " + NameOf(e) + " did not arrive");
        s.Need(ExpectFocus(s, e, "a click on it"), NameOf(e) + " has not the keys");
        s.Need(s.Key("Control+a"), "Ctrl+A did not reach " + NameOf(e));
    }

    // Pastes `text` over the box's text with Ctrl+V, from the other
    // program's clipboard.
    static void PasteWithKeys(Script &s, xtest::TextSource &other, Edit *e, const std::string &text)
    {
        s.Need(other.Offer("CLIPBOARD", text), "the other program did not get the clipboard");
        SelectAllOf(s, e);
        s.Need(s.Key("Control+v"), "Ctrl+V did not reach " + NameOf(e));
    }

    // Runs the route; `done` tells when what it started is over (a drop
    // ends after the message boxes it brought up).
    static std::function<bool()> Enter(Script &s, xtest::TextSource &other, TDuctStyle &d, Edit *e, Route route,
                                       const std::string &text)
    {
        const auto pastedFirst = [&] {
            PasteWithKeys(s, other, e, kPastedFirst);
            s.Need(s.WaitFor([e] { return e->Text() == kPastedFirst; }), "the first paste did not arrive");
        };
        switch (route) {
        case Route::Typed:
            SelectAllOf(s, e);
            s.Need(s.Type(text), "the keys of " + text + " did not arrive");
            break;
        case Route::CtrlV:
            PasteWithKeys(s, other, e, text);
            break;
        case Route::MenuPaste:
            s.Need(other.Offer("CLIPBOARD", text), "the other program did not get the clipboard");
            SelectAllOf(s, e);
            ChooseFromContextMenu(s, e, QKeySequence::Paste);
            break;
        case Route::MiddleClick:
            SelectAllOf(s, e);
            s.Need(s.Key("BackSpace"), "BackSpace did not reach " + NameOf(e));
            // Selected in the other program once the box is empty.
            s.Need(other.Offer("PRIMARY", text), "the other program did not get the selection");
            s.Need(s.Click(e, 2), "the middle click on " + NameOf(e) + " did not arrive");
            break;
        case Route::Drop: {
            SelectAllOf(s, e);
            s.Need(s.Key("BackSpace"), "BackSpace did not reach " + NameOf(e));
            const unsigned long window = s.Gui([&d] { return static_cast<unsigned long>(d.winId()); });
            const QPoint at = s.Middle(e);
            other.StartDrop(window, at.x(), at.y(), text);
            return [&other] { return other.WaitForDrop(0) != xtest::TextSource::Drop::Going; };
        }
        case Route::MenuUndo:
            pastedFirst();
            ChooseFromContextMenu(s, e, QKeySequence::Undo);
            break;
        case Route::KeyUndo:
            pastedFirst();
            s.Need(s.Key("Control+z"), "Ctrl+Z did not reach " + NameOf(e));
            break;
        case Route::MenuRedo:
            pastedFirst();
            s.Need(s.Key("Control+z"), "Ctrl+Z did not reach " + NameOf(e));
            ChooseFromContextMenu(s, e, QKeySequence::Redo);
            break;
        case Route::KeyRedo:
            pastedFirst();
            ChooseFromContextMenu(s, e, QKeySequence::Undo);
            s.Need(s.Key("Control+Shift+z"), "Ctrl+Shift+Z did not reach " + NameOf(e));
            break;
        }
        return [] { return true; };
    }

    // Answers the message boxes the route brings up, with a click on OK, as
    // they come, until the route is over and the dialog is the modal window
    // again; their texts.
    static std::vector<std::string> AnswerMessages(Script &s, TDuctStyle &d, const std::function<bool()> &done)
    {
        std::vector<std::string> texts;
        while (true) {
            QMessageBox *box = nullptr;
            s.Need(s.WaitFor([&] {
                       box = dynamic_cast<QMessageBox *>(Script::ModalWidget());
                       if (box && box->isVisible() && box->isActiveWindow())
                           return true;
                       box = nullptr;
                       return done() && Script::ModalWidget() == &d;
                   }),
                   "neither a message nor the dialog: " + s.Gui([] { return Script::DescribeWindows(); }));
            if (!box)
                return texts;
            texts.push_back(s.Gui([box] { return box->text().toStdString(); }));
            WaitUntilPlaced(s, box);
            const QPointer<QMessageBox> answered(box);
            s.Need(s.Click(s.Gui([box] { return static_cast<QWidget *>(box->buttons().constFirst()); })),
                   "the click on OK did not arrive");
            s.Need(s.WaitFor([answered] { return !answered || !answered->isVisible(); }), "the message stayed");
        }
    }

    static double Stored(TDuctStyle &d, Edit *e)
    {
        const int i = d.SelIndex;
        if (e == d.E_temp) return d.DuctTemperatures[i];
        if (e == d.E_pres) return d.DuctPressures[i];
        if (e == d.E_humi) return d.DuctHumidities[i];
        if (e == d.DVV) return d.DuctMaxVelocities[i];
        if (e == d.DPP) return d.DuctMaxLosses[i];
        if (e == d.EPU) return d.DuctRoughnesses[i];
        if (e == d.MASP) return d.DuctMaxAspects[i];
        if (e == d.e_hkr) return d.DiffuserFreeAreas[i];
        if (e == d.e_hdv) return d.DiffuserVelocities[i];
        return d.DiffuserMaxAspects[i];
    }
};

TEST_F(ValueRoutesTest, EveryRouteStoresTheValueOnceAndABoundInItsPlace)
{
    JOURNEY_NEED_SESSION();
    // Where the value was 30 °C, 101.325 kPa, 20 %, 10 m/s, 1 Pa/m,
    // 0.15 mm, 4; 75 %, 2.5 m/s, 6 for outlets.
    const std::vector<Case> cases = {
        {0, &TDuctStyle::E_temp, Route::Typed, "-150", -100, -100, 1, 8},
        {0, &TDuctStyle::E_temp, Route::CtrlV, "-150", -100, -100, 1, 8},
        {0, &TDuctStyle::E_temp, Route::MenuPaste, "-150", -100, -100, 1, 8},
        {0, &TDuctStyle::E_temp, Route::MiddleClick, "-180", -100, -100, 1, 8},
        {0, &TDuctStyle::E_temp, Route::Drop, "400", 360, 360, 1, 8},
        {0, &TDuctStyle::E_temp, Route::MenuPaste, "1000", 360, 680, 1, 8, 1},
        {0, &TDuctStyle::E_temp, Route::MenuUndo, "", 30, 30, 0, 8},
        {0, &TDuctStyle::E_temp, Route::KeyRedo, "", 55, 55, 0, 8},
        {0, &TDuctStyle::E_pres, Route::MenuPaste, "95", 95, 95, 0, 7},
        {0, &TDuctStyle::E_humi, Route::MiddleClick, "45", 45, 45, 0, 9},
        {0, &TDuctStyle::DVV, Route::Drop, "7.5", 7.5, 7.5, 0, 3},
        {0, &TDuctStyle::DPP, Route::KeyUndo, "", 1 / 9.80665, 1, 0, 4},
        {0, &TDuctStyle::EPU, Route::MenuRedo, "", 55, 55, 0, 6},
        {0, &TDuctStyle::MASP, Route::CtrlV, "6", 6, 6, 0, 5},
        {1, &TDuctStyle::e_hkr, Route::MenuPaste, "65", 65, 65, 0, 2},
        {1, &TDuctStyle::e_hdv, Route::MiddleClick, "3.5", 3.5, 3.5, 0, 3},
        {1, &TDuctStyle::E_ASP, Route::Drop, "8", 8, 8, 0, 4},
    };
    std::vector<std::string> ducts, outlets;
    for (const Case &c : cases) {
        if (c.kind == 0)
            ducts.push_back(DuctLine(static_cast<int>(ducts.size()) + 1, c.tempUnit));
        else
            outlets.push_back(OutletLine(static_cast<int>(outlets.size()) + 1));
    }
    WriteSettings(Section("Venmora_Duct.cfg", ducts) + Section("Venmora_Defu.cfg", outlets));
    xtest::TextSource other(Session()->Name());
    ASSERT_TRUE(other.Ready()) << "the other program could not connect";

    bool through = false;
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        for (const int kind : {0, 1}) {
            SCOPED_TRACE(kind == 0 ? "duct styles" : "outlet styles");
            if (kind == 1)
                ShowTabByClick(s, f, 1);
            TDuctStyle &d = OpenSettingsWithClick(s, kind == 0 ? f.Set_Button1 : f.Set_Button2);
            int row = 0;
            for (const Case &c : cases) {
                if (c.kind != kind)
                    continue;
                Edit *e = d.*c.box;
                SCOPED_TRACE(NameOf(e) + ", " + RouteName(c.route) + " " + c.text);
                SelectStyle(s, d, row++);
                const auto done = Enter(s, other, d, e, c.route, c.text);
                const std::vector<std::string> messages = AnswerMessages(s, d, done);
                EXPECT_EQ(messages.size(), static_cast<std::size_t>(c.messages));
                for (const std::string &m : messages)
                    EXPECT_NE(m.find(c.tempUnit == 0 ? "°C" : "°F"), std::string::npos) << m;
                ExpectFocus(s, e, RouteName(c.route));
                EXPECT_NEAR(s.Gui([&] { return Stored(d, e); }), c.stored, 1e-9);
                EXPECT_NEAR(Shown(s, e), c.shown, 1e-9) << "the box reads " << s.Gui([e] { return e->Text(); });
            }
            s.Need(s.Click(d.Set_Save), "the click on Save did not arrive");
            s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Save did not close the dialog");
        }
        through = true;
    });
    if (!through)
        return;

    // What Save wrote: each case's value in its style's record.
    const auto saved = std::vector{SavedStyles(settings_, "Venmora_Duct.cfg"), SavedStyles(settings_, "Venmora_Defu.cfg")};
    std::size_t index[2] = {0, 0};
    for (const Case &c : cases) {
        const std::size_t i = index[c.kind]++;
        ASSERT_LT(i, saved[c.kind].size()) << "Save wrote too few styles";
        const std::vector<std::string> &fields = saved[c.kind][i];
        ASSERT_LT(static_cast<std::size_t>(c.field), fields.size());
        // In the style's units, with two decimals (the pressure with five).
        EXPECT_NEAR(std::stod(fields[c.field]), c.shown, 0.005)
            << "style " << i + 1 << " (" << RouteName(c.route) << " " << c.text << ")";
    }
}

} // namespace
