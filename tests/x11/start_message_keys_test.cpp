// The real program started while the user types into another program, the
// pointer resting on that program's window, where the keys follow the
// pointer (twm, twm with NoTitleFocus, no window manager): the message the
// start-up shows by itself (no outlet style file beside the program) takes
// none of the keys, not even a Space or a Return, and takes them once the
// pointer comes onto it.
#include "program_run.h"
#include "x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace xtest;
namespace fs = std::filesystem;

constexpr int kKeys = 100;
// Typed before the message shows, at most, and while it comes up.
constexpr int kKeysBefore = 30;
constexpr int kKeysWhileShowing = 20;

// Letters, digits, and a Space and a Return now and then: the keys that
// would answer the message.
char KeyAt(int i)
{
    if (i % 10 == 4)
        return ' ';
    if (i % 10 == 9)
        return '\n';
    return "abcdefghijklmnopqrstuvwxyz0123456789"[i % 36];
}

// The text the other program reads from the keys typed so far.
std::string ReadAs(const std::string &typed)
{
    std::string read = typed;
    for (char &c : read)
        if (c == '\n')
            c = '\r';
    return read;
}

class StartMessageKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XTEST_NEED(!FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
        char pattern[] = "/tmp/venmora-start-keys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }

    void TearDown() override
    {
        if (!root_.empty())
            fs::remove_all(root_);
    }

    // A program folder with the duct style file only, and a settings folder
    // in English.
    std::string Prepare(const std::string &name)
    {
        const std::string beside = fs::path(ProgramPath()).parent_path().string();
        const std::string folder = root_ + "/" + name;
        fs::create_directories(folder + "/prog");
        fs::copy_file(ProgramPath(), folder + "/prog/venmora");
        fs::copy_file(beside + "/Venmora_Duct_default_en.cfg", folder + "/prog/Venmora_Duct_default_en.cfg");
        fs::create_directories(folder + "/home/BRIVANE/Venmora");
        std::ofstream(folder + "/home/BRIVANE/Venmora/settings.ini", std::ios::binary) << "[Common]\nLang=0\n";
        return folder;
    }

    std::string root_;
};

TEST_F(StartMessageKeysTest, TheStartUpMessageTakesNoKeyTypedIntoAnotherProgram)
{
    for (const Manager manager : {Manager::Twm, Manager::TwmPointerRoot, Manager::Bare}) {
        const std::string name = ManagerName(manager);
        SCOPED_TRACE(name);
        SessionOptions options;
        options.manager = manager;
        XSession x(options);
        XTEST_NEED(x.Ready(), "no Xvfb or window manager: " + x.Error());
        XTEST_NEED(x.HasInput(), "the X server has no XTest extension");
        const Rect where{1040, 880, 230, 130};
        const unsigned long other = x.OpenOtherWindow(where, kDeadlineMs);
        ASSERT_NE(other, 0u);
        x.MovePointer(where.x + where.width / 2, where.y + where.height / 2);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (!x.KeysGoTo(other) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(x.KeysGoTo(other)) << "the other program has not the keys";

        const std::string folder = Prepare(name);
        Program program({{"DISPLAY", x.Name()},
                         {"QT_QPA_PLATFORM", "xcb"},
                         {"XDG_CONFIG_HOME", folder + "/home"},
                         {"WINEPREFIX", folder + "/no-wine-prefix"},
                         {"LANG", "C.UTF-8"},
                         {"LC_ALL", ""},
                         {"QT_FONT_DPI", ""}},
                        folder + "/prog/venmora", {});
        // Typed as the program starts, as the message comes up (a key at a
        // time, a hand's pace), and once the program has settled with it.
        std::string typed;
        const auto type = [&] {
            typed += KeyAt(static_cast<int>(typed.size()));
            ASSERT_TRUE(x.Type(typed.substr(typed.size() - 1)));
        };
        unsigned long box = 0;
        while (!box && typed.size() < kKeysBefore) {
            type();
            box = x.WaitForWindowTitled(program.Pid(), 1, "Venmora - Error");
        }
        if (!box)
            box = x.WaitForWindowTitled(program.Pid(), kDeadlineMs, "Venmora - Error");
        ASSERT_NE(box, 0u) << "the start-up showed no message";
        for (int i = 0; i < kKeysWhileShowing; ++i) {
            type();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        x.WaitForSteadyFrame(box, 200, kDeadlineMs);
        while (typed.size() < kKeys)
            type();

        const std::string got = x.KeysOfOther(other);
        RecordProperty(name + "_keys_to_the_other_program", std::to_string(got.size()) + " of " +
                                                                std::to_string(typed.size()));
        EXPECT_EQ(got, ReadAs(typed)) << got.size() << " of " << typed.size() << " keys reached the other program";
        EXPECT_TRUE(x.Shown(box)) << "a key typed into the other program answered the message";
        EXPECT_EQ(x.WaitForWindowTitled(program.Pid(), 1, "Venmora"), 0u) << "the main window showed";

        // The pointer onto the message: Return answers it, and the main
        // window comes.
        if (x.Shown(box)) {
            const Rect at = x.Client(box);
            x.MovePointer(at.x + at.width / 2, at.y + at.height / 2);
            const auto onBox = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
            while (!x.KeysGoTo(box) && std::chrono::steady_clock::now() < onBox)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_TRUE(x.KeysGoTo(box)) << "the keys do not follow the pointer onto the message";
            x.WaitForSteadyFrame(box, 200, kDeadlineMs);
            x.Key("Return");
            EXPECT_TRUE(x.WaitUntilGone(box, kDeadlineMs)) << "Return did not answer the message";
        }
        const unsigned long window = x.WaitForWindowTitled(program.Pid(), kDeadlineMs, "Venmora");
        EXPECT_NE(window, 0u) << "the main window did not show";
        if (window)
            x.Close(window);
        EXPECT_TRUE(program.Wait(kDeadlineMs).exited);
        EXPECT_EQ(x.KeysOfOther(other), ReadAs(typed)) << "the Return for the message reached the other program";
    }
}

} // namespace
