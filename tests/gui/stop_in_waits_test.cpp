// The real program stopped by a signal while it waits for a settings file
// another program holds (the lock every change of the file takes, held by
// another process), at each wait of a run: the first start's language, the
// import of an earlier version's settings, Save, Apply with a new font, the
// settings dialog's place, the window's close, and the stop's own write. It
// gives up the wait at once and ends within moments, however long the other
// program holds the file; each change it could not store, the one that
// gave up and the stop's own, is said on standard error with its cause; and
// nothing reaches the file. The program runs on an X server of its own
// under twm and is worked by keys through the server, as a user works it.
#include "program_process.h"
#include "waits.h"
#include "x11/x_session.h"

#include "app/message_format.h"
#include "app/string_table.h"
#include "platform/atomic_write.h"
#include "platform/in_place_test_util.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The settings of a user who has used the program.
std::string UsedSettings(bool withLanguage, bool withWindow)
{
    std::string s = withLanguage ? "[Common]\nLang=0\n" : "";
    if (withWindow)
        s += "[Window]\nTop=40\nLeft=40\nWidth=420\nHeight=640\nCfgTop=100\nCfgLeft=120\n";
    s += "[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nCfgPath=/tmp/\nSKM_SkinName=\n"
         "[Venmora_Duct.cfg]\n"
         "0=  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\n"
         "[Venmora_Defu.cfg]\n0=  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\n";
    return s;
}

// Waits until a process opens the file `path` (inotify); false when none
// did within the deadline.
class OpenWatch {
public:
    explicit OpenWatch(const std::string &path)
    {
        fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~OpenWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Watching() const { return fd_ >= 0; }
    // An open since the last call.
    bool Opened(int ms = gui_wait::kDeadlineMs)
    {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || ::poll(&p, 1, ms) != 1)
            return false;
        alignas(inotify_event) char buffer[4096];
        while (::read(fd_, buffer, sizeof buffer) > 0) {
        }
        return true;
    }

private:
    int fd_ = -1;
};

// A wait of the run, and how the user (or the start) comes to it.
enum class Route { FirstStartLanguage, Import, Save, ApplyFont, DialogPlace, Close, StopsOwnWrite };

struct WaitCase {
    const char *name;
    Route route;
    // Changes said on standard error as not stored, of a file that was
    // there: the one that gave up and the stop's own.
    int told;
};

std::string CaseName(const ::testing::TestParamInfo<WaitCase> &info) { return info.param.name; }

class StopInAWaitTest : public ::testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override
    {
        XTEST_NEED(!xtest::FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
        session_ = std::make_unique<xtest::XSession>();
        ASSERT_TRUE(session_->Ready()) << session_->Error();
        ASSERT_TRUE(session_->HasInput());
        ASSERT_TRUE(prefix_.isValid());
        program_.UseDisplay(session_->Name());
        program_.ErrorOutputTo(errors_);
        program_.SetEnvironment(QStringLiteral("WINEPREFIX"), prefix_.path());
    }

    // The pointer onto the window, so that twm gives it the keys, and the
    // keys there once it has them.
    void KeysTo(unsigned long window, std::initializer_list<const char *> keys)
    {
        const xtest::Rect frame = session_->Frame(window);
        session_->MovePointer(frame.x + frame.width / 2, frame.y + frame.height / 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return session_->KeysGoTo(window); }, gui_wait::kDeadlineMs));
        for (const char *key : keys)
            ASSERT_TRUE(session_->Key(key)) << key;
    }

    // The settings dialog, opened by its button in the main window (the
    // button before the flow box, which has the focus).
    unsigned long OpenSettingsDialog(unsigned long window)
    {
        KeysTo(window, {"Shift+Tab", "space"});
        const unsigned long dialog = session_->WaitForWindow(program_.Pid(), gui_wait::kDeadlineMs, window);
        if (dialog)
            session_->WaitForSteadyFrame(dialog, 300, gui_wait::kDeadlineMs);
        return dialog;
    }

    std::unique_ptr<xtest::XSession> session_;
    QTemporaryDir prefix_;
    program_test::Program program_;
    const std::string errors_ = prefix_.path().toStdString() + "/errors.txt";
};

TEST_P(StopInAWaitTest, EndsAtOnceAndSaysWhatItCouldNotStore)
{
    const WaitCase &c = GetParam();
    const std::string settings = program_.Settings();
    const bool firstStart = c.route == Route::FirstStartLanguage;
    const std::string content = UsedSettings(!firstStart, c.route != Route::Import);
    program_.WriteSettings(content);
    if (c.route == Route::Import) {
        std::ofstream(prefix_.path().toStdString() + "/user.reg")
            << "WINE REGISTRY Version 2\n\n[Software\\\\Brivane\\\\Venmora] 1\n\"Top\"=dword:00000010\n";
    }
    // The lock file as an earlier run left it: another program holds its
    // lock, as an instance stopped in the middle of its change does.
    const std::string lockFile = venmora::ChangeLockPath(settings);
    ASSERT_TRUE(std::ofstream(lockFile).good());
    OpenWatch watch(lockFile);
    ASSERT_TRUE(watch.Watching());
    std::optional<venmora::test::LockHolder> holder;
    const auto hold = [&] {
        holder.emplace(lockFile);
        // Not the holder's own open.
        watch.Opened(0);
        return holder->Held();
    };

    const bool atStart = c.route == Route::FirstStartLanguage || c.route == Route::Import;
    if (atStart) {
        ASSERT_TRUE(hold());
    }
    ASSERT_TRUE(program_.Start());
    if (!atStart) {
        const unsigned long window = session_->WaitForWindow(program_.Pid(), gui_wait::kDeadlineMs);
        ASSERT_NE(window, 0u) << "the main window did not show";
        session_->WaitForSteadyFrame(window, 300, gui_wait::kDeadlineMs);
        // Once the start is through: it stores nothing.
        ASSERT_TRUE(hold());
        if (c.route == Route::Close) {
            ASSERT_TRUE(session_->Close(window));
        } else if (c.route != Route::StopsOwnWrite) {
            const unsigned long dialog = OpenSettingsDialog(window);
            ASSERT_NE(dialog, 0u) << "the settings dialog did not open";
            if (c.route == Route::Save) {
                // Past the interface choices to the buttons along the
                // bottom: Save to File, Load from File, Save.
                KeysTo(dialog, {"Alt+i", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
            } else if (c.route == Route::DialogPlace) {
                KeysTo(dialog, {"Alt+c"});
            } else {
                // The font size, the last of the interface choices: one size
                // larger, then Apply.
                KeysTo(dialog, {"Alt+i", "Tab", "Tab", "Tab", "Tab", "Down", "Alt+a"});
            }
        }
    }
    if (c.route != Route::StopsOwnWrite) {
        ASSERT_TRUE(watch.Opened()) << "the program did not come to the change it waits in";
        // Into the wait, and past the moment its notice shows.
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    const auto signalled = Clock::now();
    ::kill(program_.Pid(), SIGTERM);
    // Far less than the half minute of a wait: a wait that went on to its
    // end fails here on any machine.
    const bool ended = program_.WaitForEnd(10000);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled).count();
    holder.reset();
    ASSERT_TRUE(ended) << "the run went on after the signal";
    RecordProperty("ms_after_the_signal", std::to_string(took));

    const std::string told = program_test::ReadBytes(errors_);
    const std::string line = venmora::LoadStr(1094) + ": " + venmora::FormatStr(1365, {settings}) + "\n";
    int lines = 0;
    for (std::size_t at = told.find(line); at != std::string::npos; at = told.find(line, at + line.size()))
        ++lines;
    EXPECT_EQ(lines, c.told) << told;
    EXPECT_EQ(program_test::ReadBytes(settings), content) << "the file was written";
}

constexpr WaitCase kWaits[] = {
    {"FirstStartLanguage", Route::FirstStartLanguage, 2},
    {"Import", Route::Import, 2},
    {"Save", Route::Save, 2},
    {"ApplyFont", Route::ApplyFont, 2},
    {"DialogPlace", Route::DialogPlace, 2},
    {"Close", Route::Close, 1},
    {"StopsOwnWrite", Route::StopsOwnWrite, 1},
};

INSTANTIATE_TEST_SUITE_P(EveryWait, StopInAWaitTest, ::testing::ValuesIn(kWaits), CaseName);

} // namespace
