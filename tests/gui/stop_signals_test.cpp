// The real program stopped the ways a desktop session stops it: SIGTERM (a
// logout), SIGHUP (a closed terminal), SIGINT (Ctrl+C), alone or several
// back to back, also while a modal message is up, and a file-size limit met
// by the shut-down write.
#include "program_process.h"
#include "x11/x_session.h"
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using program_test::Program;
using program_test::WindowNames;
using program_test::ReadBytes;

bool HasShutDownKeys(const std::string &settings)
{
    const venmora::IniFile ini(settings);
    for (const char *key : {"Top", "Left", "Width", "Height", "D_prop", "H_prop"})
        if (!ini.ValueExists("Window", key))
            return false;
    for (const char *key : {"S_cnt", "K_cnt", "S_TOP", "CfgPath", "SKM_SkinName"})
        if (!ini.ValueExists("Settings", key))
            return false;
    return true;
}

void ExpectShutDownKeys(const std::string &settings)
{
    const venmora::IniFile ini(settings);
    for (const char *key : {"Top", "Left", "Width", "Height", "D_prop", "H_prop"})
        EXPECT_TRUE(ini.ValueExists("Window", key)) << key;
    EXPECT_GT(ini.ReadInteger("Window", "Width", 0), 0);
    EXPECT_GT(ini.ReadInteger("Window", "Height", 0), 0);
    for (const char *key : {"S_cnt", "K_cnt", "S_TOP", "CfgPath", "SKM_SkinName"})
        EXPECT_TRUE(ini.ValueExists("Settings", key)) << key;
    EXPECT_EQ(ini.ReadInteger("Common", "Lang", -1), 0);
}

TEST(StopSignalTest, EachStopSignalClosesTheWindowAndWritesTheShutDownKeys)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        Program p;
        ASSERT_TRUE(p.StartAndWaitUntilReady());
        EXPECT_TRUE(p.StopWith(signal));
        ExpectShutDownKeys(p.Settings());
        EXPECT_EQ(p.Temporaries(), 0u);
    }
}

TEST(StopSignalTest, StopSignalsBackToBackOfAnyMixStillLetTheShutDownWriteFinish)
{
    // A session manager's SIGTERM and SIGHUP at logout, a script's kill
    // sent twice, Ctrl+C while the terminal closes: twenty runs, every one
    // ends by itself and writes its settings.
    const std::vector<std::vector<int>> bursts = {
        {SIGTERM, SIGHUP}, {SIGTERM, SIGTERM}, {SIGINT, SIGHUP, SIGTERM}, {SIGHUP, SIGINT, SIGINT, SIGTERM}};
    int ended = 0, wrote = 0;
    for (int run = 0; run < 20; ++run) {
        Program p;
        ASSERT_TRUE(p.StartAndWaitUntilReady());
        ended += p.StopWith(bursts[run % bursts.size()]) ? 1 : 0;
        wrote += HasShutDownKeys(p.Settings()) ? 1 : 0;
    }
    EXPECT_EQ(ended, 20);
    EXPECT_EQ(wrote, 20);
}

TEST(StopSignalTest, ASignalWhileAStartUpMessageIsShownEndsItToo)
{
    // A duct list cut short by an empty field is told at start-up in a
    // modal message box: the signal ends it, and the program ends as well.
    xtest::XSession x;
    XTEST_NEED(x.Ready() && !QStandardPaths::findExecutable("xwininfo").isEmpty(), "no X session: " + x.Error());
    Program p;
    p.UseDisplay(x.Name());
    p.WriteSettings(
        "[Venmora_Duct.cfg]\n"
        "0=  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0,\n"
        "1=  3,\"Quiet\",  2,   5.00,   0.80,   3.00,   0.15,101.32500,  20.00, 0.00, 0, 1, 0, 0, 0, 0\n"
        "[Venmora_Defu.cfg]\n0=  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\n");
    ASSERT_TRUE(p.StartAndWaitUntilReady());
    // The box is up: the X server holds a window of that caption.
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowNames(x.Name()).contains("\"Venmora - "); }, 10000)) << WindowNames(x.Name()).toStdString();
    EXPECT_TRUE(p.StopWith(SIGTERM));
    ExpectShutDownKeys(p.Settings());
    // The styles are still there: nothing was erased on the way out.
    EXPECT_NE(ReadBytes(p.Settings()).find("\"Quiet\""), std::string::npos);
}

TEST(StopSignalTest, AFileSizeLimitMakesTheShutDownWriteFailQuietly)
{
    // The settings file is larger than the limit the program runs under by
    // the time it shuts down: the write fails, the old file stays whole, no
    // temporary file is left, and the program ends normally.
    Program p;
    p.WriteSettings("[Notes]\n" + std::string(64 * 1024, ';') + "\n");
    ASSERT_TRUE(p.StartAndWaitUntilReady());
    const std::string before = ReadBytes(p.Settings());
    const rlimit limit{before.size() + 16, before.size() + 16};
    ASSERT_EQ(::prlimit(p.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    EXPECT_TRUE(p.StopWith(SIGTERM));
    EXPECT_EQ(ReadBytes(p.Settings()), before);
    EXPECT_EQ(p.Temporaries(), 0u);
}

} // namespace
