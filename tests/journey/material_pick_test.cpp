// The roughness of a duct style follows the material table only when the
// user picks an entry in the material list. A button's access key pressed
// while the list holds the focus acts without taking it, and the style shown
// next (after a deletion, a cancelled New, a file read) keeps the roughness
// it was given for "other...".
#include "journey_fixture.h"
#include "journey_steps.h"

#include "dialogs/Style_name.h"

#include <QFileDialog>
#include <QMessageBox>

#include <cmath>

using namespace journey;

namespace {

// A duct style of the material "other..." (the sixth) and its own roughness
// in mm, in the program's style-line form.
std::string OtherMaterialStyle(int row, const std::string &name, const char *roughness)
{
    return "  " + std::to_string(row) + ",\"" + name + "\",  5,  10.00,   1.00,   4.00,   " + roughness +
           ",101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
}

class MaterialPickTest : public JourneyTest {
protected:
    // The material list has the keys: opened with a click and closed with
    // Esc, which picks nothing.
    static void FocusTheMaterialList(Script &s, TDuctStyle &d)
    {
        if (s.Gui([&d] { return d.ZLIST->hasFocus() && d.isActiveWindow(); }))
            return;
        OpenAndDismiss(s, d.ZLIST);
        s.Need(ExpectFocus(s, d.ZLIST, "Esc on the material list"), "the material list has not the keys");
    }
};

TEST_F(MaterialPickTest, AStyleShownWhileTheMaterialListHasTheFocusKeepsItsOwnRoughness)
{
    JOURNEY_NEED_SESSION();
    WriteSettings(Section("Venmora_Duct.cfg", {OtherMaterialStyle(1, "X1", "0.90"), OtherMaterialStyle(2, "X2", "0.70"),
                                               OtherMaterialStyle(3, "X3", "0.60")}));
    const std::string file = prog_ + "/read.cfg";
    WriteText(file, OtherMaterialStyle(1, "Read", "0.50") + "\n");
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);

        struct Case {
            const char *what;
            std::function<void()> act;  // ends with the dialog active again
            const char *name;           // of the style shown then
            double roughness;           // its own, in mm
        };
        const auto backInTheDialog = [&] {
            s.Need(s.WaitFor([&d] { return Script::ModalWidget() == &d; }) && s.WaitForKeys(&d),
                   "the settings dialog is not active again: " + s.Gui([] { return Script::DescribeWindows(); }) +
                       ", X focus " + s.XFocusName());
        };
        const Case cases[] = {
            {"New, then Cancel",
             [&] {
                 s.Need(s.Key("Alt+n"), "Alt+N did not arrive");
                 s.Need(s.WaitForModal<TDuctStyle2>() != nullptr, "the name dialog did not open: " + s.ModalReport());
                 s.Need(s.Key("Alt+c"), "Alt+C did not arrive");
                 backInTheDialog();
             },
             "X1", 0.90},
            {"Delete",
             [&] {
                 s.Need(s.Key("Alt+d"), "Alt+D did not arrive");
                 s.Need(s.WaitForModal<QMessageBox>() != nullptr, "no question before the deletion");
                 s.Need(s.Key("Return"), "Return did not reach the question");
                 backInTheDialog();
             },
             "X2", 0.70},
            {"Load from File",
             [&] {
                 s.Need(s.Key("Alt+l"), "Alt+L did not arrive");
                 s.Need(s.WaitForModal<QFileDialog>() != nullptr, "the file dialog did not open: " + s.ModalReport());
                 // The name typed whole, its completion open, and Return.
                 s.Need(s.Type(file + "\n"), "the file's name did not arrive");
                 backInTheDialog();
             },
             "Read", 0.50},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            FocusTheMaterialList(s, d);
            c.act();
            s.Need(s.WaitFor([&d, &c] { return d.SGN->Cell(d.SelIndex) == c.name; }),
                   std::string("the dialog does not show ") + c.name);
            EXPECT_NEAR(s.Gui([&d] { return d.DuctRoughnesses[d.SelIndex]; }), c.roughness, 1e-9);
            EXPECT_NEAR(Shown(s, d.EPU), c.roughness, 1e-9);
        }
        // The user's own pick of "other..." still takes the table's 0.
        PickWithKeys(s, d.ZLIST, -1);
        PickWithKeys(s, d.ZLIST, 1);
        EXPECT_EQ(s.Gui([&d] { return d.DuctRoughnesses[d.SelIndex]; }), 0.0);
    });
}

} // namespace
