// The language marked is the one whose texts are loaded, also when the
// language module's own entry 1089 is a line its reader passes over: with
// the shipped Japanese texts so damaged, the pop-up menu, opened with a
// right click, marks Japanese, and so does the settings dialog; Japanese
// chosen in the menu changes nothing. (English chosen there restarts the
// program, which ends this one's event loop: the window tests choose it.)
#include "journey_fixture.h"

#include <QMenu>
#include <QMessageBox>

#include <fstream>
#include <sstream>

using namespace journey;

namespace {

class LanguageMarkTest : public JourneyTest {};

TEST_F(LanguageMarkTest, TheLoadedLanguageIsMarkedWhenTheModulesEntry1089IsPassedOver)
{
    JOURNEY_NEED_SESSION();
    const std::string path = prog_ + "/venmora.JPN";
    std::ostringstream shipped;
    shipped << std::ifstream(path, std::ios::binary).rdbuf();
    std::string module = shipped.str();
    const std::size_t at = module.find("\n1089=JPN\n");
    ASSERT_NE(at, std::string::npos);
    module.replace(at, 10, "\n1089=J\\qN\n");
    WriteText(path, module);
    WriteSettings("", 1);
    Script s;
    s.Run([&] {
        PostStart(s);
        // The start names the line passed over.
        s.Need(s.WaitForModal<QMessageBox>() != nullptr, "the line passed over was not told: " + s.ModalReport());
        s.Need(s.Key("Return"), "Return did not reach the notice");
        TForm1 &f = WaitForWindow(s);
        s.MoveOnto(&f);
        s.Need(s.WaitForKeys(&f), "the main window did not become active");
        EXPECT_NE(s.Gui([&f] { return f.TS_1->Caption(); }), venmora::LoadStrEnglish(1119));

        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        EXPECT_EQ(s.Gui([&d] { return d.CB_LAG->currentIndex(); }), 1);
        const QPointer<TDuctStyle> open(&d);
        s.Need(s.Click(d.BtnCancel), "the click on Cancel did not arrive");
        s.Need(s.WaitFor([open] { return !open || !open->isVisible(); }), "Cancel did not close the dialog");

        s.Need(s.Click(f.L_fl, 3), "the right click on the main window did not arrive");
        s.Need(s.WaitFor([&f] { return f.PopM->isVisible(); }), "the pop-up menu did not open");
        const QPoint language =
            s.Gui([&f] { return f.PopM->mapToGlobal(f.PopM->actionGeometry(f.Language1->menuAction()).center()); });
        s.Need(s.ClickAt(language), "the click on the language item did not arrive");
        s.Need(s.WaitFor([&f] { return f.Language1->isVisible(); }), "the language menu did not open");
        // A wrong mark ends the journey here: Japanese chosen would then
        // restart the program.
        s.Need(s.Gui([&f] { return f.Japanese1->isChecked() && !f.English1->isChecked(); }),
               "the language menu does not mark Japanese alone");
        const QPoint japanese =
            s.Gui([&f] { return f.Language1->mapToGlobal(f.Language1->actionGeometry(f.Japanese1).center()); });
        s.Need(s.ClickAt(japanese), "the click on Japanese did not arrive");
        s.Need(s.WaitFor([&f] { return !f.PopM->isVisible() && !f.Language1->isVisible(); }), "the menu stayed open");
        EXPECT_FALSE(TForm1::RestartRequested());
        EXPECT_EQ(s.Gui([&f] { return f.Lang; }), 1);
        EXPECT_TRUE(s.Gui([&f] { return f.Japanese1->isChecked() && !f.English1->isChecked(); }));
    });
}

} // namespace
