// The real program's windows under a window manager (twm on an Xvfb server
// of its own) open whole on the screen: the settings dialog on a screen
// that Qt scales by 1.5 (Xft.dpi 144) at the largest interface font, in
// English and in Japanese, and where it was left mostly off the screen, its
// frame and caption included; and the opened list of styles named at the
// greatest length.
//
// Where to click in the real window is read off the same window laid out
// here, in the same fonts, at the real one's client size in its own
// (scaled) pixels.
#include "program_process.h"
#include "startup_fixture.h"
#include "waits.h"
#include "x11/x_session.h"

#include "platform/widgets/align.h"

#include <functional>

using namespace startup_test;

namespace {

// Xvfb's screen; twm keeps no part of it for panels.
const xtest::Rect kScreen{0, 0, 1280, 1024};

::testing::AssertionResult OnTheScreen(const xtest::Rect &r)
{
    if (r.width > 0 && r.x >= kScreen.x && r.y >= kScreen.y && r.x + r.width <= kScreen.width &&
        r.y + r.height <= kScreen.height)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.width << "x" << r.height << " at " << r.x << "," << r.y
                                         << " is not on the " << kScreen.width << "x" << kScreen.height << " screen";
}

class OnScreenUnderWindowManager : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
        CopyLanguageModule();
        XTEST_NEED(!xtest::FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
    }

    void StartSession(int xftDpi)
    {
        xtest::SessionOptions options;
        options.xftDpi = xftDpi;
        session_ = std::make_unique<xtest::XSession>(options);
        ASSERT_TRUE(session_->Ready()) << session_->Error();
        ASSERT_TRUE(session_->HasInput());
        program_.UseDisplay(session_->Name());
    }

    void TearDown() override
    {
        session_.reset();
        StartupTest::TearDown();
    }

    // The real program on `settings`, clicked in the middle of the control
    // that `control` names (in a window scaled by `scale`); the outer
    // bounds, once steady, of the window of kind `popup` or not that the
    // click opens (empty when none opened).
    xtest::Rect ClickOpens(const std::string &settings, double scale,
                           const std::function<QWidget *(TForm1 &)> &control, bool popup)
    {
        program_.WriteSettings(settings);
        if (!program_.Start())
            return {};
        const unsigned long window = session_->WaitForWindow(program_.Pid(), 15000);
        if (!window)
            return {};
        session_->WaitForSteadyFrame(window, 300, gui_wait::kDeadlineMs);
        const xtest::Rect client = session_->Client(window);
        // The same window here, in the real one's own pixels.
        venmora::ResetToBuiltInTexts();
        WriteText(settings_, settings);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        venmora::widgets::SetClientSize(&f, static_cast<int>(client.width / scale),
                                        static_cast<int>(client.height / scale));
        QCoreApplication::processEvents();
        const QWidget *target = control(f);
        const QPoint at = target->mapTo(&f, target->rect().center());
        form_.reset();
        session_->Click(client.x + static_cast<int>(at.x() * scale), client.y + static_cast<int>(at.y() * scale));
        const unsigned long opened = popup ? session_->WaitForPopup(program_.Pid(), 15000)
                                           : session_->WaitForWindow(program_.Pid(), 15000, window);
        if (!opened)
            return {};
        return session_->WaitForSteadyFrame(opened, 300, gui_wait::kDeadlineMs);
    }

    // The settings dialog, opened by a click on the duct tab's summary line.
    xtest::Rect OpenTheDialog(const std::string &settings, double scale)
    {
        return ClickOpens(settings, scale, [](TForm1 &f) { return f.Select; }, false);
    }

    std::unique_ptr<xtest::XSession> session_;
    program_test::Program program_;
};

TEST_F(OnScreenUnderWindowManager, AtTheLargestFontOnAScaledScreenTheSettingsDialogIsOnTheScreen)
{
    StartSession(144);
    for (const int lang : {0, 1}) {
        SCOPED_TRACE(lang ? "Japanese" : "English");
        const xtest::Rect frame = OpenTheDialog("[Common]\nLang=" + std::to_string(lang) + "\n[Font]\nFont_Size=12\n",
                                                1.5);
        EXPECT_TRUE(OnTheScreen(frame)) << "the settings dialog";
        program_.StopWith(SIGTERM);
    }
}

TEST_F(OnScreenUnderWindowManager, ASettingsDialogLeftMostlyOffTheScreenOpensWholeOnIt)
{
    StartSession(0);
    const xtest::Rect frame = OpenTheDialog("[Common]\nLang=0\n[Window]\nCfgLeft=1000\nCfgTop=900\n", 1.0);
    EXPECT_TRUE(OnTheScreen(frame)) << "the settings dialog";
    // As near the place it was left as the screen allows.
    EXPECT_EQ(frame.x + frame.width, kScreen.width);
    EXPECT_EQ(frame.y + frame.height, kScreen.height);
    program_.StopWith(SIGTERM);
}

TEST_F(OnScreenUnderWindowManager, AListOfStylesNamedAtTheGreatestLengthOpensOnTheScreen)
{
    StartSession(0);
    std::vector<std::string> ducts;
    for (const char tail : {'A', 'B', 'C'}) {
        std::string line = kDuctStandard;
        line.replace(line.find("Standard"), 8, std::string(254, 'W') + tail);
        ducts.push_back(line);
    }
    const xtest::Rect list =
        ClickOpens("[Common]\nLang=0\n" + Section("Venmora_Duct.cfg", ducts), 1.0,
                   [](TForm1 &f) { return f.DuctStyleCB; }, true);
    EXPECT_TRUE(OnTheScreen(list)) << "the list of styles";
    program_.StopWith(SIGTERM);
}

} // namespace
