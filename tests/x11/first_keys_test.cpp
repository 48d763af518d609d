// The real program's first keystrokes, as a new user types them on a real X
// server with a window manager that gives the focus to the window under the
// pointer (twm): a flow typed right after the start, and Enter, lists the
// candidates; also after a message box of the start-up and after a restart.
#include "program_run.h"
#include "x_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace xtest;
namespace fs = std::filesystem;

// From the flow box to the candidate list: the two mode buttons lie between.
constexpr int kTabsFromFlowToList = 3;

// A program folder of its own (the program file and the default style files
// the case asks for) and a settings folder of its own.
class FirstKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XTEST_NEED(!FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
        char pattern[] = "/tmp/venmora-keys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        session_ = std::make_unique<XSession>();
        XTEST_NEED(session_->Ready(), "no Xvfb or twm: " + session_->Error());
        XTEST_NEED(session_->HasInput(), "the X server has no XTest extension");
    }

    void TearDown() override
    {
        session_.reset();
        if (!root_.empty())
            fs::remove_all(root_);
    }

    // A fresh program folder with the program and the English default style
    // files named, and a fresh settings folder in English.
    std::string Prepare(const std::string &name, const std::vector<std::string> &styleFiles)
    {
        const std::string beside = fs::path(ProgramPath()).parent_path().string();
        const std::string folder = root_ + "/" + name;
        fs::create_directories(folder + "/prog");
        fs::copy_file(ProgramPath(), folder + "/prog/venmora");
        for (const std::string &f : styleFiles)
            fs::copy_file(beside + "/" + f, folder + "/prog/" + f);
        fs::create_directories(folder + "/home/BRIVANE/Venmora");
        std::ofstream(folder + "/home/BRIVANE/Venmora/settings.ini", std::ios::binary) << "[Common]\nLang=0\n";
        return folder;
    }

    // The pointer onto the middle of `window`, and the time twm takes to
    // hand it the keyboard focus.
    bool Enter(unsigned long window)
    {
        session_->WaitForSteadyFrame(window, 300, kDeadlineMs);
        const Rect r = session_->Client(window);
        session_->MovePointer(r.x + r.width / 2, r.y + r.height / 2);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (!session_->HasFocus(window)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string root_;
    std::unique_ptr<XSession> session_;
};

TEST_F(FirstKeysTest, AFlowTypedRightAfterTheStartListsTheCandidates)
{
    struct Case {
        const char *what;
        std::vector<std::string> styleFiles;
        std::vector<std::string> arguments;
        const char *startBox;   // the caption of a message box the start-up shows first
    } const cases[] = {
        {"first start", {"Venmora_Duct_default_en.cfg", "Venmora_Defu_default_en.cfg"}, {}, nullptr},
        {"after the start-up's message", {"Venmora_Duct_default_en.cfg"}, {}, "Venmora - Error"},
        {"restarted", {"Venmora_Duct_default_en.cfg", "Venmora_Defu_default_en.cfg"}, {"--restarted"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = Prepare(std::to_string(&c - cases), c.styleFiles);
        Program program({{"DISPLAY", session_->Name()},
                         {"QT_QPA_PLATFORM", "xcb"},
                         {"XDG_CONFIG_HOME", folder + "/home"},
                         {"WINEPREFIX", folder + "/no-wine-prefix"},
                         {"LANG", "C.UTF-8"},
                         {"LC_ALL", ""},
                         {"QT_FONT_DPI", ""}},
                        folder + "/prog/venmora", c.arguments);
        if (c.startBox) {
            const unsigned long box = session_->WaitForWindowTitled(program.Pid(), kDeadlineMs, c.startBox);
            ASSERT_NE(box, 0u);
            ASSERT_TRUE(Enter(box));
            ASSERT_TRUE(session_->Key("Return"));
        }
        const unsigned long window = session_->WaitForWindowTitled(program.Pid(), kDeadlineMs, "Venmora");
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(Enter(window));
        // The flow and Enter; then Tab to the candidate list, whose first
        // Down picks the first candidate and puts it on the clipboard.
        ASSERT_TRUE(session_->Type("1000\n"));
        for (int i = 0; i < kTabsFromFlowToList; ++i)
            ASSERT_TRUE(session_->Key("Tab"));
        ASSERT_TRUE(session_->Key("Down"));
        std::string picked;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (picked.empty() && std::chrono::steady_clock::now() < deadline)
            picked = session_->ClipboardText(1000);
        EXPECT_GT(picked.size(), 2u) << "nothing picked: the keys went elsewhere";
        EXPECT_EQ(picked.substr(picked.size() >= 2 ? picked.size() - 2 : 0), "\xCF\x86") << picked;
        session_->Close(window);
        EXPECT_TRUE(program.Wait(kDeadlineMs).exited);
    }
}

} // namespace
