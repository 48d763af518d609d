// The real program on small screens under a window manager (twm and
// Openbox): a first start at the largest interface font places the whole
// window, its frame and caption included, on the screen, in English and in
// Japanese, also where Qt scales the screen by 1.5 (Xft.dpi 144); and a
// resize that a window manager passes on without looking at the window's
// size hints does not leave it below its least width.
#include "program_run.h"
#include "x_session.h"

#include "platform/test_temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace xtest;
namespace fs = std::filesystem;

class SmallScreenTest : public ::testing::TestWithParam<Manager> {
protected:
    void SetUp() override
    {
        XTEST_NEED(!FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
        ASSERT_FALSE(home_.empty());
    }

    void StartSession(const std::string &screen, int xftDpi)
    {
        session_.reset();
        SessionOptions options;
        options.screen = screen + "x24";
        options.xftDpi = xftDpi;
        options.manager = GetParam();
        session_ = std::make_unique<XSession>(options);
        ASSERT_TRUE(session_->Ready()) << session_->Error();
    }

    // A first start (no [Window] section) in `lang` at font size `fontSize`.
    std::unique_ptr<Program> FirstStart(int lang, int fontSize)
    {
        const std::string folder = home_ + "/BRIVANE/Venmora";
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(folder + "/settings.ini", std::ios::binary)
            << "[Common]\nLang=" << lang << "\n[Font]\nFont_Size=" << fontSize << "\n";
        return std::make_unique<Program>(Program::Environment{{"DISPLAY", session_->Name()},
                                                              {"QT_QPA_PLATFORM", "xcb"},
                                                              {"XDG_CONFIG_HOME", home_},
                                                              {"WINEPREFIX", home_ + "/no-wine-prefix"},
                                                              {"LANG", lang ? "ja_JP.UTF-8" : "en_US.UTF-8"},
                                                              {"LC_ALL", ""},
                                                              {"QT_FONT_DPI", ""},
                                                              {"QT_SCALE_FACTOR", ""}});
    }

    const venmora::test::TempDir dir_;
    const std::string home_ = dir_.path();
    std::unique_ptr<XSession> session_;   // goes before the folder
};

std::string Describe(const Rect &r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

TEST_P(SmallScreenTest, AFirstStartPlacesTheWholeWindowOnTheScreen)
{
    struct Screen {
        const char *size;
        int width, height;
    } const screens[] = {{"1024x768", 1024, 768}, {"800x600", 800, 600}};
    for (const Screen &screen : screens)
        for (const int xftDpi : {0, 144}) {
            StartSession(screen.size, xftDpi);
            for (const int lang : {0, 1}) {
                const std::string where = std::string(screen.size) + (xftDpi ? " scaled by 1.5" : "") +
                                          (lang ? ", Japanese" : ", English");
                SCOPED_TRACE(where);
                const std::unique_ptr<Program> program = FirstStart(lang, 12);
                const unsigned long window = session_->WaitForWindow(program->Pid(), kDeadlineMs);
                ASSERT_NE(window, 0u);
                const Rect frame = session_->WaitForSteadyFrame(window, 300, kDeadlineMs);
                EXPECT_GE(frame.x, 0) << Describe(frame);
                EXPECT_GE(frame.y, 0) << Describe(frame);
                EXPECT_LE(frame.x + frame.width, screen.width) << Describe(frame);
                EXPECT_LE(frame.y + frame.height, screen.height) << Describe(frame);
                RecordProperty("frame " + where, Describe(frame));
                session_->Close(window);
                EXPECT_TRUE(program->Wait(kDeadlineMs).exited);
            }
        }
}

TEST_P(SmallScreenTest, AResizeBelowTheLeastWidthComesBackToIt)
{
    // Openbox holds a window to its size hints itself: no resize below the
    // least width reaches the window, and the check would pass whatever
    // the window does.
    if (GetParam() != Manager::Twm)
        GTEST_SKIP() << "only a window manager that passes the resize on without the size hints shows it";
    StartSession("1024x768", 0);
    const std::unique_ptr<Program> program = FirstStart(0, 9);
    const unsigned long window = session_->WaitForWindow(program->Pid(), kDeadlineMs);
    ASSERT_NE(window, 0u);
    const Rect before = session_->WaitForSteadyFrame(window, 300, kDeadlineMs);
    const int least = session_->LeastSize(window).width;
    ASSERT_GT(least, 50) << "the window asks for no least width";
    const int height = session_->Client(window).height;
    // As `xdotool windowsize` asks: twm hands it on without the size hints.
    session_->Resize(window, 50, height);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    Rect client = session_->Client(window);
    while (client.width < least && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        client = session_->Client(window);
    }
    session_->WaitForSteadyFrame(window, 300, kDeadlineMs);
    client = session_->Client(window);
    EXPECT_EQ(client.width, least) << "was " << Describe(before);
    EXPECT_EQ(client.height, height);
    session_->Close(window);
    EXPECT_TRUE(program->Wait(kDeadlineMs).exited);
}

std::string ManagerLabel(const ::testing::TestParamInfo<Manager> &info)
{
    return info.param == Manager::Openbox ? "Openbox" : "twm";
}

INSTANTIATE_TEST_SUITE_P(UnderWindowManagers, SmallScreenTest, ::testing::Values(Manager::Twm, Manager::Openbox),
                         ManagerLabel);

} // namespace
