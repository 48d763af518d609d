// A Save that meets a settings file another program holds, through the X
// server under each window manager: the notice of the wait shows over the
// settings dialog, where the user sees it, while the program waits; once
// the file is free the Save goes through, and the keys come back to the
// main window.
#include "journey_fixture.h"

#include "platform/in_place_test_util.h"
#include "platform/ini_file.h"

#include <QApplication>
#include <QMessageBox>

#include <optional>

using namespace journey;

namespace {

class SettingsWaitTest : public JourneyTest {
protected:
    // The notice of a wait: a box without buttons.
    static QMessageBox *Notice()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible() && box->buttons().isEmpty())
                return box;
        }
        return nullptr;
    }
};

TEST_F(SettingsWaitTest, ASaveThatWaitsShowsWhyOverTheDialogAndTheKeysComeBack)
{
    JOURNEY_NEED_SESSION();
    WriteSettings(Section("Venmora_Duct.cfg", {startup_test::kDuctStandard, startup_test::kDuctQuiet}) +
                  Section("Venmora_Defu.cfg", {startup_test::kDefuGrille}));
    std::optional<venmora::test::LockHolder> holder;
    Script s;
    s.Run([&] {
        TForm1 &f = StartAndEnter(s);
        TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
        s.Gui([&d] { d.CB_FL->setCurrentIndex(2); emit d.CB_FL->activated(2); });
        holder.emplace(settings_);
        s.Need(holder->Held(), "the other program did not take the file's lock");
        s.Need(s.Click(d.Set_Save), "the click on Save did not arrive");
        s.Need(s.WaitFor([] { return Notice() != nullptr; }), "no notice of the wait");
        const unsigned long notice = s.Gui([] { return static_cast<unsigned long>(Notice()->winId()); });
        const unsigned long dialog = s.Gui([&d] { return static_cast<unsigned long>(d.winId()); });
        s.Need(s.WaitFor([&] { return s.X().Shown(notice) && s.X().StackedAbove(notice, dialog); }),
               "the notice is not over the settings dialog");
        holder->Release();
        s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr && Notice() == nullptr; }),
               "the Save did not go on once the file was free");
        s.Need(s.WaitForKeys(&f), "the main window did not take the keys back: " +
                                      s.Gui([] { return Script::DescribeWindows(); }) + ", X focus " + s.XFocusName());
    });
    const std::string stored = venmora::IniFile(settings_).ReadString("Venmora_Duct.cfg", "0", "");
    EXPECT_NE(stored.find(", 2, 0, 0, 0, 0, 0"), std::string::npos) << "the Save was not stored: " << stored;
}

} // namespace
