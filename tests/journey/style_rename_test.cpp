// A name typed into a cell of the settings dialog's style list is the
// style's name at once, while the cell is still being edited: a command
// given by its access key (which leaves the cell's editor open, unlike a
// click elsewhere) finds it, and the main window, the question before a
// deletion or the style file gets it. Esc in the cell takes the name back.
#include "journey_fixture.h"
#include "journey_steps.h"

#include "dialogs/Style_name.h"
#include "platform/test_temp_dir.h"

#include <QFileDialog>
#include <QMessageBox>


using namespace journey;
using venmora::test::ReadBytes;

namespace {

class StyleRenameTest : public JourneyTest {
protected:
    static std::string InMainWindow(Script &s, TForm1 &f, int row)
    {
        return s.Gui([&f, row] { return f.DuctStyleCB->ItemText(row); });
    }
};

TEST_F(StyleRenameTest, ANameTypedIntoTheListReachesEveryCommandGivenByItsAccessKey)
{
    JOURNEY_NEED_SESSION();
    using startup_test::kDuctInch;
    using startup_test::kDuctQuiet;
    using startup_test::kDuctStandard;
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard, kDuctInch, kDuctQuiet}));
    const std::string exported = prog_ + "/exported.cfg";
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        const auto open = [&] { return &OpenSettingsWithClick(s, f.Set_Button1); };
        const auto closed = [&](const std::string &by) {
            s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr; }), by + " did not close the dialog");
        };
        {
            SCOPED_TRACE("Apply");
            TDuctStyle &d = *open();
            TypeIntoCell(s, d, 1, "Renamed LV");
            s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
            closed("Apply");
            EXPECT_EQ(InMainWindow(s, f, 1), "Renamed LV");
        }
        {
            SCOPED_TRACE("Save to File");
            TDuctStyle &d = *open();
            TypeIntoCell(s, d, 0, "Filed LV");
            s.Need(s.Key("Alt+f"), "Alt+F did not arrive");
            auto *files = s.WaitForModal<QFileDialog>();
            s.Need(files != nullptr, "the file dialog did not open with the keys: " + s.ModalReport());
            s.Need(s.Type(exported + "\n"), "the file's name did not arrive");
            // Applied, the dialog closes once the file is written.
            closed("Save to File");
            EXPECT_NE(ReadBytes(exported).find("\"Filed LV\""), std::string::npos) << ReadBytes(exported);
            EXPECT_EQ(InMainWindow(s, f, 0), "Filed LV");
        }
        {
            SCOPED_TRACE("Delete, answered No");
            TDuctStyle &d = *open();
            TypeIntoCell(s, d, 0, "Kept LV");
            s.Need(s.Key("Alt+d"), "Alt+D did not arrive");
            auto *question = s.WaitForModal<QMessageBox>();
            s.Need(question != nullptr, "no question before the deletion: " + s.ModalReport());
            EXPECT_NE(s.Gui([question] { return question->text().toStdString(); }).find("\"Kept LV\""),
                      std::string::npos)
                << "the question names another style";
            s.Need(s.Key("Escape"), "Esc did not reach the question");
            s.Need(s.WaitFor([&d] { return Script::ModalWidget() == &d; }), "the question stayed");
            // Back in the list, whose editor the question closed.
            s.Need(ExpectFocus(s, d.SGN, "the question"), "the dialog did not get the keys back after the question");
            s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
            closed("Apply");
            EXPECT_EQ(InMainWindow(s, f, 0), "Kept LV");
        }
        {
            SCOPED_TRACE("New");
            TDuctStyle &d = *open();
            TypeIntoCell(s, d, 1, "Before new");
            s.Need(s.Key("Alt+n"), "Alt+N did not arrive");
            auto *name = s.WaitForModal<TDuctStyle2>();
            s.Need(name != nullptr, "the name dialog did not open with the keys: " + s.ModalReport());
            TypeOver(s, name->name, "Newest");
            s.Need(s.Key("Return"), "Return did not reach the name dialog");
            s.Need(s.WaitFor([&d] { return Script::ModalWidget() == &d && d.SGN->RowCount() == 4; }),
                   "the new style is not in the list");
            s.Need(s.WaitForKeys(&d), "the dialog did not get the keys back after the name dialog");
            s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
            closed("Apply");
            // The new style takes the selected one's place and moves it down.
            EXPECT_EQ(InMainWindow(s, f, 1), "Newest");
            EXPECT_EQ(InMainWindow(s, f, 2), "Before new");
        }
        {
            SCOPED_TRACE("Esc, then Apply");
            TDuctStyle &d = *open();
            TypeIntoCell(s, d, 3, "Dropped LV");
            s.Need(s.Key("Escape"), "Esc did not arrive");
            s.Need(s.WaitFor([&d] { return CellEditor(d) == nullptr; }), "Esc left the cell's editor open");
            EXPECT_EQ(s.Gui([&d] { return d.SGN->Cell(3); }), "Quiet");
            s.Need(s.Key("Alt+a"), "Alt+A did not arrive");
            closed("Apply");
            EXPECT_EQ(InMainWindow(s, f, 3), "Quiet");
        }
    });
}

} // namespace
