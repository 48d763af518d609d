// A Save that meets a settings file another program holds, through the X
// server under each window manager: the notice of the wait shows over the
// settings dialog, where the user sees it, while the program waits; once
// the file is free the Save goes through, and the keys come back to the
// main window. The user who goes on at another program's window meanwhile
// types into that program.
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

// The user leaves a Save that waits for the held file for another program's
// window, at once or once the notice shows with the keys: by the pointer
// where the keys follow it (no window manager, twm with or without
// NoTitleFocus), by a click under Openbox (once the notice has the keys,
// which Openbox gives it as it comes). The program, which reads nothing of
// the user while it waits, holds the keys by name meanwhile: they follow
// the pointer all the same, and every key typed there reaches that program
// and none this one.
TEST_F(SettingsWaitTest, KeysTypedIntoAnotherProgramWhileASaveWaitsReachIt)
{
    JOURNEY_NEED_SESSION();
    const bool follow = Session()->WindowManager() != xtest::Manager::Openbox;
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmn";
    for (const bool onceShown : {false, true}) {
        if (!onceShown && !follow)
            continue;
        SCOPED_TRACE(onceShown ? "once the notice shows" : "at once");
        WriteSettings("[Window]\nTop=40\nLeft=40\nCfgTop=20\nCfgLeft=20\n" +
                      Section("Venmora_Duct.cfg", {startup_test::kDuctStandard, startup_test::kDuctQuiet}) +
                      Section("Venmora_Defu.cfg", {startup_test::kDefuGrille}));
        std::optional<venmora::test::LockHolder> holder;
        Script s;
        s.Run([&] {
            TForm1 &f = StartAndEnter(s);
            const xtest::Rect where{1040, 880, 230, 130};
            const unsigned long other = s.X().OpenOtherWindow(where, DeadlineMs());
            s.Need(other != 0, "the other program's window did not come");
            TDuctStyle &d = OpenSettingsWithClick(s, f.Set_Button1);
            const QRect beside(where.x, where.y, where.width, where.height);
            s.Need(!s.Gui([&d] { return d.frameGeometry(); }).intersects(beside),
                   "the dialog lies over the other program's window");
            s.Gui([&d] { d.CB_FL->setCurrentIndex(2); emit d.CB_FL->activated(2); });
            holder.emplace(settings_);
            s.Need(holder->Held(), "the other program did not take the file's lock");
            s.Need(s.Click(d.Set_Save), "the click on Save did not arrive");
            if (onceShown) {
                s.Need(s.WaitFor([] { return Notice() != nullptr; }), "no notice of the wait");
                s.Need(s.WaitForKeys(s.Gui([] { return static_cast<QWidget *>(Notice()); })),
                       "the notice did not take the keys: " + s.Gui([] { return Script::DescribeWindows(); }) +
                           ", X focus " + s.XFocusName());
            }
            if (follow)
                s.MoveTo(beside.center());
            else
                s.X().ClickOther(other);
            EXPECT_TRUE(s.WaitForKeysTo(other)) << "the keys stay with the program that waits; X focus "
                                                << s.XFocusName() << ", "
                                                << s.Gui([] { return Script::DescribeWindows(); });
            s.Need(s.X().Type(typed), "the keys were not sent");
            EXPECT_TRUE(s.WaitFor([&] { return s.X().KeysOfOther(other) == typed; }))
                << "the other program got " << s.X().KeysOfOther(other).size() << " of " << typed.size()
                << " keys: \"" << s.X().KeysOfOther(other) << "\"";
            s.Need(s.WaitFor([] { return Notice() != nullptr; }), "the wait ended before the keys were typed");
            holder->Release();
            s.Need(s.WaitFor([] { return Script::ModalWidget() == nullptr && Notice() == nullptr; }),
                   "the Save did not go on once the file was free");
            EXPECT_EQ(s.Gui([&f] { return f.Q1->Text(); }), "");
        });
        const std::string stored = venmora::IniFile(settings_).ReadString("Venmora_Duct.cfg", "0", "");
        EXPECT_NE(stored.find(", 2, 0, 0, 0, 0, 0"), std::string::npos) << "the Save was not stored: " << stored;
    }
}

} // namespace
