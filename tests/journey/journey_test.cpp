// A new user's journeys through the program, in English and in Japanese:
// once with the keyboard alone and once with the mouse alone (values are
// typed, as they must be): start, a flow and its candidates, the other tab,
// a typed size, and the settings dialog with a new style whose every value
// and unit is set, applied, and found again when the dialog is reopened.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "dialogs/Style_name.h"
#include "units/unit_table.h"

#include <QCursor>
#include <QMessageBox>

#include <cmath>
#include <map>

using namespace journey;
using venmora::widgets::ComboBox;
using venmora::widgets::Edit;

namespace {

// Where the pointer rests against the main window: under a window manager
// whose focus follows the pointer, that decides who has the keys.
std::string PointerReport(Script &s, TForm1 &f)
{
    return s.Gui([&f] {
        const QPoint at = QCursor::pos();
        const QRect frame = f.frameGeometry();
        return std::to_string(at.x()) + "," + std::to_string(at.y()) +
               (frame.contains(at) ? " inside" : " outside") + " the main window at " + std::to_string(frame.x()) +
               "," + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "x" +
               std::to_string(frame.height());
    });
}

// What the journey set in the new style, in the program's base units, and
// the units it chose.
struct NewStyle {
    std::string name;
    std::map<std::string, double> values;  // by the edit's name
    std::map<std::string, int> units;      // by the list's name
};

class JourneyThrough : public JourneyTest, public ::testing::WithParamInterface<int> {
protected:
    // The base value the dialog must store for `typed` in `edit`, by the
    // units the selected style has at that moment.
    static double Expected(TDuctStyle &d, Edit *edit, double typed)
    {
        const int s = d.SelIndex;
        const auto factor = [](int first, int unit) { return Form1->UnitFactors[first + unit]; };
        if (edit == d.E_pres)
            return typed / factor(venmora::FirstPressureUnit, d.DuctPressureUnits[s]);
        if (edit == d.E_temp)
            return d.DuctTempUnits[s] == 0 ? typed : (typed - 32) * 5 / 9;
        if (edit == d.EPU)
            return d.DuctLengthUnits[s] == 0 ? typed / factor(venmora::FirstLengthUnit, 0)
                                             : typed * 12 / factor(venmora::FirstLengthUnit, 1);
        if (edit == d.DVV)
            return typed / factor(venmora::FirstVelocityUnit, d.DuctVelocityUnits[s]);
        if (edit == d.DPP)
            return typed / factor(venmora::FirstLossUnit, d.DuctLossUnits[s]);
        if (edit == d.e_hdv)
            return typed / factor(venmora::FirstVelocityUnit, d.DiffuserVelocityUnits[s]);
        return typed;  // humidity, aspect ratios, free area
    }

    // What the dialog's copy holds for `edit`'s quantity at the selected
    // style.
    static double Stored(TDuctStyle &d, Edit *edit)
    {
        const int s = d.SelIndex;
        if (edit == d.E_pres) return d.DuctPressures[s];
        if (edit == d.E_temp) return d.DuctTemperatures[s];
        if (edit == d.E_humi) return d.DuctHumidities[s];
        if (edit == d.EPU) return d.DuctRoughnesses[s];
        if (edit == d.DVV) return d.DuctMaxVelocities[s];
        if (edit == d.DPP) return d.DuctMaxLosses[s];
        if (edit == d.MASP) return d.DuctMaxAspects[s];
        if (edit == d.e_hkr) return d.DiffuserFreeAreas[s];
        if (edit == d.e_hdv) return d.DiffuserVelocities[s];
        return d.DiffuserMaxAspects[s];
    }

    // The same quantity in the main window's tables.
    static double InWindow(TForm1 &f, TDuctStyle &d, const std::string &edit, int s)
    {
        static_cast<void>(d);
        if (edit == "E_pres") return f.DuctPressures[s];
        if (edit == "E_temp") return f.DuctTemperatures[s];
        if (edit == "E_humi") return f.DuctHumidities[s];
        if (edit == "EPU") return f.DuctRoughnesses[s];
        if (edit == "DVV") return f.DuctMaxVelocities[s];
        if (edit == "DPP") return f.DuctMaxLosses[s];
        if (edit == "MASP") return f.DuctMaxAspects[s];
        if (edit == "e_hkr") return f.DiffuserFreeAreas[s];
        if (edit == "e_hdv") return f.DiffuserVelocities[s];
        return f.DiffuserMaxAspects[s];
    }

    static int UnitOf(TDuctStyle &d, ComboBox *cb)
    {
        const int s = d.SelIndex;
        const bool duct = d.d_area->isVisible();
        if (cb == d.CB_SZ) return duct ? d.DuctLengthUnits[s] : d.DiffuserLengthUnits[s];
        if (cb == d.CB_FL) return duct ? d.DuctFlowUnits[s] : d.DiffuserFlowUnits[s];
        if (cb == d.CB_FV) return duct ? d.DuctVelocityUnits[s] : d.DiffuserVelocityUnits[s];
        if (cb == d.CB_LS) return duct ? d.DuctLossUnits[s] : d.DiffuserAreaUnits[s];
        if (cb == d.CB_PR) return d.DuctPressureUnits[s];
        if (cb == d.CB_TM) return d.DuctTempUnits[s];
        if (cb == d.ZLIST) return d.DuctMaterials[s];
        return cb->currentIndex();
    }

    // Types `text` over the edit that has the keys and records the value
    // the dialog must store; it must store it at once.
    void TypeValue(Script &s, TDuctStyle &d, Edit *e, const std::string &text, NewStyle &style)
    {
        TypeOver(s, e, text);
        const double expected = s.Gui([&] { return Expected(d, e, std::stod(text)); });
        style.values[NameOf(e)] = expected;
        EXPECT_TRUE(s.WaitFor([&] { return std::fabs(Stored(d, e) - expected) <= 1e-9 * std::fabs(expected); }))
            << NameOf(e) << " typed " << text << " stores " << s.Gui([&] { return Stored(d, e); })
            << ", not " << expected;
    }

    // The checks once the dialog is open again on the new style: the name,
    // every value and every unit; and the main window's tables alike.
    void ExpectStored(Script &s, TForm1 &f, TDuctStyle &d, const NewStyle &style)
    {
        const int row = s.Gui([&] { return d.SelIndex; });
        EXPECT_EQ(s.Gui([&] { return d.SGN->Cell(row); }), style.name);
        for (const auto &[edit, value] : style.values) {
            Edit *e = s.Gui([&d, name = edit] { return d.findChild<Edit *>(QString::fromStdString(name)); });
            EXPECT_NEAR(s.Gui([&] { return Stored(d, e); }), value, 1e-9 * std::fabs(value)) << edit;
            EXPECT_NEAR(s.Gui([&] { return InWindow(f, d, edit, row); }), value, 1e-9 * std::fabs(value)) << edit;
        }
        for (const auto &[list, unit] : style.units) {
            ComboBox *cb = s.Gui([&d, name = list] { return d.findChild<ComboBox *>(QString::fromStdString(name)); });
            EXPECT_EQ(s.Gui([&] { return UnitOf(d, cb); }), unit) << list;
            EXPECT_EQ(s.Gui([&] { return cb->currentIndex(); }), unit) << list << " shown";
        }
    }

    // The main road on a tab: the flow typed, the candidates listed.
    static void ExpectCandidates(Script &s, venmora::widgets::ListBox *list, const std::string &what)
    {
        EXPECT_TRUE(s.WaitFor([list] { return list->Count() > 0; })) << "no candidates " << what;
    }

    static QPoint RowPoint(Script &s, venmora::widgets::ListBox *list, int row)
    {
        return s.Gui([list, row] { return list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center()); });
    }

    // What a new style of the kind gets typed into its edits, in tab order.
    static std::vector<std::pair<std::string, std::string>> Values(int kind)
    {
        if (kind == 0)
            return {{"E_pres", "100"}, {"E_temp", "25"}, {"E_humi", "40"}, {"EPU", "0.3"},
                    {"DVV", "7"},      {"DPP", "0.9"},   {"MASP", "5"}};
        return {{"e_hkr", "60"}, {"e_hdv", "3"}, {"E_ASP", "5"}};
    }

    std::string NameFor(const char *how, int kind) const
    {
        return std::string(how) + (kind == 0 ? " duct " : " outlet ") + (GetParam() == 1 ? "J" : "E");
    }

    // The settings dialog of the tab shown, with the keyboard alone: opened
    // from its settings button, a new style named, every value typed, every
    // list set (for duct styles also the interface choices), applied, and
    // found again when the dialog opens once more.
    void SettingsWithTheKeys(Script &s, TForm1 &f, int kind)
    {
        SCOPED_TRACE(kind == 0 ? "duct settings" : "outlet settings");
        QWidget *page = kind == 0 ? static_cast<QWidget *>(f.TS_1) : f.TS_2;
        QWidget *button = kind == 0 ? static_cast<QWidget *>(f.Set_Button1) : f.Set_Button2;
        // Where Apply's calculation leaves the focus: the flow box in list
        // mode, the width in typed-size mode.
        Edit *calculated = s.Gui([&] {
            return kind == 0 ? (f.DuctSizeMode ? f.E_w : f.Q1) : (f.DiffuserSizeMode ? f.bE_w : f.Q3);
        });
        const auto toButton = [&] {
            while (!s.Gui([&] { return button->hasFocus(); }))
                s.Need(s.Key("Shift+Tab") && s.Gui([&] { return page->isAncestorOf(QApplication::focusWidget()); }),
                       "Shift+Tab did not lead to the settings button");
        };
        toButton();
        s.Need(s.Key("space"), "Space did not arrive");
        TDuctStyle *dialog = s.WaitForModal<TDuctStyle>();
        s.Need(dialog != nullptr, "the settings dialog did not open: " + s.ModalReport());
        TDuctStyle &d = *dialog;

        // New, by its access key; the name typed over the proposal.
        NewStyle style;
        style.name = NameFor("Keys", kind);
        s.Need(s.Key("Alt+n"), "Alt+N did not arrive");
        auto *name = s.WaitForModal<TDuctStyle2>();
        s.Need(name != nullptr, "the name dialog did not open: " + s.ModalReport());
        TypeOver(s, name->name, style.name);
        s.Need(s.Key("Return"), "Return did not arrive");
        s.Need(s.WaitFor([&] { return Script::ModalWidget() == &d; }) && s.WaitForKeys(&d),
               "the settings dialog is not active after the name dialog");
        EXPECT_TRUE(s.WaitFor([&] { return d.SGN->Cell(d.SelIndex) == style.name; }));

        // Every value with Tab and the keys, every list with F4, the arrows
        // and Return, up to the last unit list; the material "other..." so
        // that the roughness takes a value too.
        const auto typed = Values(kind);
        ComboBox *lastUnit = kind == 0 ? d.CB_PR : d.CB_LS;
        std::size_t next = 0;
        for (int presses = 0; next < typed.size() || s.Gui([&] { return d.focusWidget() != lastUnit; });
             ++presses) {
            s.Need(presses < 60, "Tab did not lead through the dialog to " + NameOf(lastUnit));
            s.Need(s.Key("Tab"), "Tab did not reach the dialog");
            QWidget *at = s.Gui([&] { return d.focusWidget(); });
            if (at == d.ZLIST) {
                const int steps = s.Gui([&] { return d.ZLIST->count() - 1 - d.ZLIST->currentIndex(); });
                PickWithKeys(s, d.ZLIST, steps);
                ExpectFocus(s, d.ZLIST, "the material picked");
                style.units["ZLIST"] = s.Gui([&] { return d.ZLIST->currentIndex(); });
            } else if (auto *cb = dynamic_cast<ComboBox *>(at)) {
                PickWithKeys(s, cb, s.Gui([cb] { return cb->currentIndex() == 0 ? 1 : -1; }));
                ExpectFocus(s, cb, "a unit picked");
                style.units[NameOf(cb)] = s.Gui([cb] { return cb->currentIndex(); });
            } else if (auto *e = dynamic_cast<Edit *>(at); e && next < typed.size()) {
                s.Need(NameOf(e) == typed[next].first, "Tab reached " + NameOf(e) + " before " + typed[next].first);
                TypeValue(s, d, e, typed[next].second, style);
                ++next;
            }
        }
        std::string theme = s.Gui([&] { return f.SKM->Active ? f.SKM->SkinName : std::string(); });
        if (kind == 0) {
            // The interface choices: the language, font and size as they
            // are (a change there restarts the program), another theme.
            s.Need(s.Key("Tab") && s.Key("Tab"), "Tab did not arrive");
            s.Need(s.Gui([&] { return d.focusWidget() == d.CB_LAG; }), "Tab did not lead to the language list");
            PickWithKeys(s, d.CB_LAG, 0);
            s.Need(s.Key("Tab"), "Tab did not arrive");
            PickWithKeys(s, d.CB_SKN, 2);
            theme = s.Gui([&] { return d.CB_SKN->currentText().toStdString(); });
            s.Need(s.Key("Tab"), "Tab did not arrive");
            PickWithKeys(s, d.CBFontname, 0);
            s.Need(s.Key("Tab"), "Tab did not arrive");
            PickWithKeys(s, d.CBFontsize, 0);
            ExpectFocus(s, d.CBFontsize, "the size picked");
        }

        // Apply by its access key: the dialog closes; the tab is calculated
        // again, which moves the focus.
        s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Apply did not close the dialog");
        ExpectFocus(s, calculated, "Apply");
        EXPECT_EQ(s.Gui([&] { return f.SKM->Active ? f.SKM->SkinName : std::string(); }), theme);

        // Opened again: the new style with every value and unit.
        toButton();
        s.Need(s.Key("space"), "Space did not arrive");
        dialog = s.WaitForModal<TDuctStyle>();
        s.Need(dialog != nullptr, "the settings dialog did not open again: " + s.ModalReport());
        ExpectStored(s, f, *dialog, style);
        s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Cancel did not close the dialog");
        ExpectFocus(s, button, "Cancel");
    }

    // The same with the mouse alone: the dialog opened from the tab's
    // summary line, every edit clicked before a value is typed, every list
    // picked from with clicks.
    void SettingsWithTheMouse(Script &s, TForm1 &f, int kind)
    {
        SCOPED_TRACE(kind == 0 ? "duct settings" : "outlet settings");
        TDuctStyle &d = OpenSettingsWithClick(s, kind == 0 ? f.Select : f.Select2);

        NewStyle style;
        style.name = NameFor("Mouse", kind);
        s.Need(s.Click(d.NewBTN), "the click on New did not arrive");
        auto *name = s.WaitForModal<TDuctStyle2>();
        s.Need(name != nullptr, "the name dialog did not open: " + s.ModalReport());
        WaitUntilPlaced(s, name);
        s.Need(s.Click(name->name), "the click on the name did not arrive");
        TypeOver(s, name->name, style.name);
        s.Need(s.Click(name->Button1), "the click on OK did not arrive");
        s.Need(s.WaitFor([&] { return Script::ModalWidget() == &d; }) && s.WaitForKeys(&d),
               "the name dialog did not close: " + s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " +
                   s.XFocusName());
        EXPECT_TRUE(s.WaitFor([&] { return d.SGN->Cell(d.SelIndex) == style.name; }));

        // The material "other...", then every value, then every unit.
        if (kind == 0) {
            const int other = s.Gui([&] { return d.ZLIST->count() - 1; });
            PickWithMouse(s, d.ZLIST, other);
            style.units["ZLIST"] = other;
        }
        for (const auto &[edit, text] : Values(kind)) {
            Edit *e = s.Gui([&d, name = edit] { return d.findChild<Edit *>(QString::fromStdString(name)); });
            s.Need(s.Click(e), "the click on " + edit + " did not arrive");
            TypeValue(s, d, e, text, style);
        }
        std::vector<ComboBox *> units = {d.CB_SZ, d.CB_FL, d.CB_FV, d.CB_LS};
        if (kind == 0)
            units.insert(units.end(), {d.CB_TM, d.CB_PR});
        for (ComboBox *cb : units) {
            const int index = s.Gui([cb] { return cb->currentIndex() == 0 ? 1 : cb->currentIndex() - 1; });
            PickWithMouse(s, cb, index);
            style.units[NameOf(cb)] = index;
        }
        std::string theme = s.Gui([&] { return f.SKM->Active ? f.SKM->SkinName : std::string(); });
        if (kind == 0) {
            PickWithMouse(s, d.CB_LAG, s.Gui([&] { return d.CB_LAG->currentIndex(); }));
            PickWithMouse(s, d.CB_SKN, 1);
            theme = s.Gui([&] { return d.CB_SKN->currentText().toStdString(); });
            PickWithMouse(s, d.CBFontname, s.Gui([&] { return d.CBFontname->currentIndex(); }));
            PickWithMouse(s, d.CBFontsize, s.Gui([&] { return d.CBFontsize->currentIndex(); }));
        }

        s.Need(s.Click(d.Set_Btn), "the click on Apply did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Apply did not close the dialog");
        EXPECT_TRUE(s.WaitForKeys(&f))
            << "the main window is not active after Apply: " << s.Gui([] { return Script::DescribeWindows(); })
            << ", X focus " << s.XFocusName() << ", pointer " << PointerReport(s, f);
        EXPECT_EQ(s.Gui([&] { return f.SKM->Active ? f.SKM->SkinName : std::string(); }), theme);

        TDuctStyle &again = OpenSettingsWithClick(s, kind == 0 ? f.Set_Button1 : f.Set_Button2);
        ExpectStored(s, f, again, style);
        s.Need(s.Click(again.BtnCancel), "the click on Cancel did not arrive");
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), "Cancel did not close the dialog");
        EXPECT_TRUE(s.WaitForKeys(&f))
            << "the main window is not active after Cancel: " << s.Gui([] { return Script::DescribeWindows(); })
            << ", X focus " << s.XFocusName() << ", pointer " << PointerReport(s, f);
    }
};

// The keyboard alone: every move is a key press.
TEST_P(JourneyThrough, WithTheKeyboardAlone)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        // The first keys go to the flow box.
        ExpectFocus(s, f.Q1, "the start");
        s.Need(s.Type("1000\n"), "the flow did not arrive");
        ExpectCandidates(s, f.whl, "on the duct tab");
        // Tab into the list: the first Down picks the first candidate.
        s.Need(s.WaitFor([&] { return f.Q1->hasFocus(); }), "the flow box lost the focus");
        while (!s.Gui([&] { return f.whl->hasFocus(); }))
            s.Need(s.Key("Tab") && s.Gui([&] { return f.PC_1->isAncestorOf(QApplication::focusWidget()); }),
                   "Tab did not lead to the candidate list");
        s.Need(s.Key("Down"), "Down did not arrive");
        EXPECT_EQ(s.Gui([&] { return f.whl->ItemIndex(); }), 0);
        const std::string first = s.Gui([&] { return f.whl->ItemText(0); });
        EXPECT_EQ(s.Gui([&] { return f.E_w->Text(); }), first.substr(0, first.find_first_not_of("0123456789.")));
        s.Need(s.Key("Down"), "Down did not arrive");
        EXPECT_EQ(s.Gui([&] { return f.whl->ItemIndex(); }), 1);
        s.Need(s.Key("Up"), "Up did not arrive");
        EXPECT_EQ(s.Gui([&] { return f.whl->ItemIndex(); }), 0);

        // The other tab, by its access key: its entry moves no focus, so the
        // page's first control has it; the flow box is a few Tabs away.
        s.Need(s.Key("Alt+g"), "Alt+G did not arrive");
        s.Need(s.WaitFor([&] { return f.PC_1->ActivePage() == f.TS_2; }), "Alt+G did not show the outlet tab");
        ExpectFocus(s, f.KiguStyleCB, "the outlet tab shown by its access key");
        while (!s.Gui([&] { return f.Q3->hasFocus(); }))
            s.Need(s.Key("Tab") && s.Gui([&] { return f.TS_2->isAncestorOf(QApplication::focusWidget()); }),
                   "Tab did not lead to the outlet flow box");
        s.Need(s.Type("1000\n"), "the outlet flow did not arrive");
        ExpectCandidates(s, f.hsbox, "on the outlet tab");
        while (!s.Gui([&] { return f.hsbox->hasFocus(); }))
            s.Need(s.Key("Tab") && s.Gui([&] { return f.TS_2->isAncestorOf(QApplication::focusWidget()); }),
                   "Tab did not lead to the outlet candidate list");
        s.Need(s.Key("Down"), "Down did not arrive");
        EXPECT_EQ(s.Gui([&] { return f.hsbox->ItemIndex(); }), 0);
        EXPECT_FALSE(s.Gui([&] { return f.hsv->Text().empty(); }));
        // The second, rectangular, candidate: width and height to type over.
        s.Need(s.Key("Down"), "Down did not arrive");
        EXPECT_EQ(s.Gui([&] { return f.hsbox->ItemIndex(); }), 1);
        EXPECT_TRUE(s.Gui([&] { return f.bE_h->isVisible(); }));

        // Typed-size mode: Space on its mode button, a size, Enter.
        while (!s.Gui([&] { return f.bRB2->hasFocus(); }))
            s.Need(s.Key("Shift+Tab") && s.Gui([&] { return f.TS_2->isAncestorOf(QApplication::focusWidget()); }),
                   "Shift+Tab did not lead to the typed-size button");
        s.Need(s.Key("space"), "Space did not arrive");
        s.Need(s.WaitFor([&] { return f.bRB2->Checked() && f.DiffuserSizeMode; }), "no typed-size mode");
        ExpectFocus(s, f.Q3, "the switch to typed-size mode");
        while (!s.Gui([&] { return f.bE_w->hasFocus(); }))
            s.Need(s.Key("Tab") && s.Gui([&] { return f.TS_2->isAncestorOf(QApplication::focusWidget()); }),
                   "Tab did not lead to the width");
        TypeOver(s, f.bE_w, "600");
        while (!s.Gui([&] { return f.bE_h->hasFocus(); }))
            s.Need(s.Key("Tab") && s.Gui([&] { return f.TS_2->isAncestorOf(QApplication::focusWidget()); }),
                   "Tab did not lead to the height");
        TypeOver(s, f.bE_h, "300");
        s.Need(s.Key("Return"), "Return did not arrive");
        EXPECT_TRUE(s.WaitFor([&] { return !f.hsv->Text().empty(); })) << "no surface velocity for 600x300";

        // The outlet styles' settings from the outlet tab, the duct
        // styles' from the duct tab (whose turn also sets the interface
        // choices).
        SettingsWithTheKeys(s, f, 1);
        s.Need(s.Key("Alt+d"), "Alt+D did not arrive");
        s.Need(s.WaitFor([&] { return f.PC_1->ActivePage() == f.TS_1; }), "Alt+D did not show the duct tab");
        ExpectFocus(s, f.Q1, "the duct tab shown by its access key");
        // The settings button is the one control before the flow box.
        s.Need(s.Key("Shift+Tab"), "Shift+Tab did not arrive");
        ExpectFocus(s, f.Set_Button1, "Shift+Tab from the flow box");
        SettingsWithTheKeys(s, f, 0);
    });
}

// The mouse alone: every move is a click; values are typed.
TEST_P(JourneyThrough, WithTheMouseAlone)
{
    JOURNEY_NEED_SESSION();
    WriteSettings("", GetParam());
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        s.Need(s.Click(f.Q1), "the click on the flow box did not arrive");
        s.Need(s.Type("1000"), "the flow did not arrive");
        s.Need(s.Click(f.SP1), "the click on Calc did not arrive");
        ExpectCandidates(s, f.whl, "on the duct tab");
        for (int row : {0, 1}) {
            s.Need(s.ClickAt(RowPoint(s, f.whl, row)), "the click on a candidate did not arrive");
            EXPECT_EQ(s.Gui([&] { return f.whl->ItemIndex(); }), row);
        }
        // A click on the checked mode button keeps the mode.
        s.Need(s.Click(f.RBT1), "the click on the list mode button did not arrive");
        EXPECT_TRUE(s.Gui([&] { return f.RBT1->Checked() && !f.RBT2->Checked(); }));
        EXPECT_GT(s.Gui([&] { return f.whl->Count(); }), 0);

        // The other tab.
        ShowTabByClick(s, f, 1);
        s.Need(s.Click(f.Q3), "the click on the flow box did not arrive");
        s.Need(s.Type("1000"), "the flow did not arrive");
        s.Need(s.Click(f.HSCal), "the click on Calc did not arrive");
        ExpectCandidates(s, f.hsbox, "on the outlet tab");
        // The second, rectangular, candidate: width and height to type over.
        s.Need(s.ClickAt(RowPoint(s, f.hsbox, 1)), "the click on a candidate did not arrive");
        EXPECT_EQ(s.Gui([&] { return f.hsbox->ItemIndex(); }), 1);
        EXPECT_TRUE(s.Gui([&] { return f.bE_h->isVisible(); }));

        // Typed-size mode, a size, ReCalc; a click on its checked button
        // keeps it.
        s.Need(s.Click(f.bRB2), "the click on the typed-size button did not arrive");
        s.Need(s.WaitFor([&] { return f.bRB2->Checked() && f.DiffuserSizeMode; }), "no typed-size mode");
        s.Need(s.Click(f.bRB2), "the click on the typed-size button did not arrive");
        EXPECT_TRUE(s.Gui([&] { return f.bRB2->Checked() && !f.bRB1->Checked() && f.DiffuserSizeMode; }));
        s.Need(s.Click(f.bE_w), "the click on the width did not arrive");
        TypeOver(s, f.bE_w, "600");
        s.Need(s.Click(f.bE_h), "the click on the height did not arrive");
        TypeOver(s, f.bE_h, "300");
        s.Need(s.Click(f.BP2), "the click on ReCalc did not arrive");
        EXPECT_TRUE(s.WaitFor([&] { return !f.hsv->Text().empty(); })) << "no surface velocity for 600x300";

        // The outlet styles' settings from the outlet tab, the duct
        // styles' from the duct tab (whose turn also sets the interface
        // choices).
        SettingsWithTheMouse(s, f, 1);
        ShowTabByClick(s, f, 0);
        SettingsWithTheMouse(s, f, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(InBothLanguages, JourneyThrough, ::testing::Values(0, 1), LanguageName);

} // namespace
