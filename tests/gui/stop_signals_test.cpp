// The real program stopped the ways a desktop session stops it: SIGTERM (a
// logout), SIGHUP (a closed terminal), SIGINT (Ctrl+C), alone or several
// back to back, also while a modal message or a question is up, and a
// file-size limit met by the shut-down write.
#include "program_process.h"
#include "session_manager.h"
#include "waits.h"
#include "startup_fixture.h"
#include "x11/x_session.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using program_test::Program;
using program_test::WindowNames;
using program_test::ReadBytes;
using program_test::WindowsNamed;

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowNames(x.Name()).contains("\"Venmora - "); }, gui_wait::kDeadlineMs))
        << WindowNames(x.Name()).toStdString();
    EXPECT_TRUE(p.StopWith(SIGTERM));
    ExpectShutDownKeys(p.Settings());
    // The styles are still there: nothing was erased on the way out.
    EXPECT_NE(ReadBytes(p.Settings()).find("\"Quiet\""), std::string::npos);
}

TEST(StopSignalTest, AnOutputNobodyReadsEndsNothing)
{
    // Started from a launcher that has gone, or as the new instance of a
    // restart whose first instance's reader has gone: a warning written to
    // that output must not end the program before its shut-down write.
    Program p;
    p.OutputToAClosedPipe();
    ASSERT_TRUE(p.StartAndWaitUntilReady());
    EXPECT_TRUE(p.StopWith(SIGTERM));
    ExpectShutDownKeys(p.Settings());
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

// A settings file a few bytes under the size the program reads: the
// shut-down write of a stop would carry it past that size and is refused.
// Nobody is there to answer a box after a stop or at the end of the
// session: the notice goes to standard error and the program ends. Figures:
// the time from the signal, or from the session manager's word to end, to
// the program's end.
class StopAtTheSizeLimitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        near_ = "[Common]\nLang=0\n[Window]\nTop=5\n[Settings]\nCfgPath=/tmp/\n;";
        near_.append(venmora::kMaxTextFileSize - 4 - near_.size() - 1, ';');
        near_ += "\n";
    }

    // The program started on that file, on the X display; `connected` (the
    // session manager taking it in) runs before its window comes up.
    bool StartIdle(Program &p, xtest::XSession &x, const std::function<bool()> &connected = [] { return true; })
    {
        p.UseDisplay(x.Name());
        p.ErrorOutputTo(errors_.filePath(QStringLiteral("stderr")).toStdString());
        p.WriteSettings(near_);
        return p.Start() && connected() && x.WaitForWindow(p.Pid(), gui_wait::kDeadlineMs) != 0;
    }

    // The notice, as standard error holds it: the file named, and said once.
    void ExpectNoticeOnStandardError(const Program &p)
    {
        const std::string out = ReadBytes(errors_.filePath(QStringLiteral("stderr")).toStdString());
        const std::string named = "\"" + p.Settings() + "\" has reached the 32 MiB";
        EXPECT_NE(out.find(named), std::string::npos) << out;
        EXPECT_EQ(out.find(named), out.rfind(named)) << out;
        EXPECT_EQ(ReadBytes(p.Settings()), near_);
    }

    std::string near_;
    QTemporaryDir errors_;
};

TEST_F(StopAtTheSizeLimitTest, AStopSignalEndsTheProgramWithTheNoticeOnStandardError)
{
    xtest::XSession x;
    XTEST_NEED(x.Ready(), "no X session: " + x.Error());
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        Program p;
        ASSERT_TRUE(StartIdle(p, x));
        QElapsedTimer sent;
        sent.start();
        ASSERT_TRUE(p.StopWith(signal)) << "still up after " << gui_wait::kDeadlineMs << " ms";
        std::printf("[ stop ] %s: the program ended %lld ms after the signal\n", ::strsignal(signal),
                    static_cast<long long>(sent.elapsed()));
        ExpectNoticeOnStandardError(p);
    }
}

TEST_F(StopAtTheSizeLimitTest, TheEndOfTheSessionAsksNothingAndEndsTheProgram)
{
    xtest::XSession x;
    XTEST_NEED(x.Ready(), "no X session: " + x.Error());
    session_test::SessionManager sm;
    ASSERT_TRUE(sm.Ready()) << sm.Error();
    Program p;
    p.SetEnvironment(QStringLiteral("SESSION_MANAGER"), QString::fromStdString(sm.Address()));
    // The program waits for the session manager's answer as it starts.
    ASSERT_TRUE(StartIdle(p, x, [&] { return sm.ServeUntil([&] { return sm.HasClient(); }, gui_wait::kDeadlineMs); }))
        << "the program never registered, or its window never came";
    QElapsedTimer asked;
    asked.start();
    sm.EndTheSession();
    EXPECT_TRUE(sm.ServeUntil([&] { return sm.SaveDone(); }, gui_wait::kDeadlineMs))
        << "the save phase never ended: the logout waits";
    EXPECT_FALSE(sm.AskedToInteract()) << "the save asked to talk to a user who is gone";
    sm.Die();
    sm.ServeUntil([&] { return sm.Closed(); }, gui_wait::kDeadlineMs);
    ASSERT_TRUE(p.WaitForEnd(gui_wait::kDeadlineMs)) << "still up after the session ended";
    std::printf("[ stop ] session end: the program ended %lld ms after it was asked to save\n",
                static_cast<long long>(asked.elapsed()));
    ExpectNoticeOnStandardError(p);
}

// A settings file over the size the program reads, at the start: the start
// says in its box that it could not read it, the run keeps its defaults and
// writes nothing to it, and its stop repeats nothing.
TEST_F(StopAtTheSizeLimitTest, AFileOverTheSizeIsToldAsUnreadAtTheStartAndNeverWritten)
{
    xtest::XSession x;
    XTEST_NEED(x.Ready(), "no X session: " + x.Error());
    Program p;
    p.UseDisplay(x.Name());
    p.ErrorOutputTo(errors_.filePath(QStringLiteral("stderr")).toStdString());
    const std::string over = near_ + std::string(16, ';') + "\n";
    p.WriteSettings(over);
    ASSERT_TRUE(p.Start());
    // The start's box, a warning as for every file it could not read.
    const QString warning = QString::fromStdString(venmora::LoadStr(1243));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program_test::WindowsNamed(x.Name(), warning).empty(); },
                                gui_wait::kDeadlineMs))
        << "no box said that the start could not read the file";
    ASSERT_TRUE(p.StopWith(SIGTERM));
    const std::string out = ReadBytes(errors_.filePath(QStringLiteral("stderr")).toStdString());
    EXPECT_EQ(out.find("32 MiB"), std::string::npos) << out;
    EXPECT_EQ(ReadBytes(p.Settings()), over);
}

// The export's overwrite question on a real X server, answered by nobody:
// the program is stopped while it is up. The question answers Cancel, and
// the user's file stays as it was.
class OverwriteQuestionTest : public startup_test::StartupTest {
protected:
    // Where the duct tab's settings button lies in the main window's client
    // area with `settings`, as the window lays itself out in this process.
    QPoint SettingsButtonWith(const std::string &settings)
    {
        CopyDefaultStyleFiles();
        WriteSettings(settings);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        const QPoint centre = f.Set_Button1->mapTo(&f, f.Set_Button1->rect().center());
        form_.reset();
        return centre;
    }
};

TEST_F(OverwriteQuestionTest, AStopWhileTheOverwriteQuestionIsUpKeepsTheFile)
{
    xtest::XSession x;
    XTEST_NEED(x.Ready() && x.HasInput() && !QStandardPaths::findExecutable("xwininfo").isEmpty(),
               "no X session with input: " + x.Error());
    // The export starts in the folder of the user's own style file, under
    // the name it has.
    QTemporaryDir exports;
    ASSERT_TRUE(exports.isValid());
    const std::string existing = exports.path().toStdString() + "/Venmora_Duct.cfg";
    const std::string own = "; the user's own duct styles\n  1,\"Mine\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  "
                            "20.00, 0.00, 0, 0, 0, 0, 0, 0\n";
    venmora::test::WriteBytes(existing, own);
    const std::string settings =
        "[Window]\nTop=40\nLeft=40\n[Settings]\nCfgPath=" + exports.path().toStdString() + "\n";
    const QPoint button = SettingsButtonWith(settings);

    Program p;
    p.UseDisplay(x.Name());
    p.WriteSettings(settings);
    ASSERT_TRUE(p.StartAndWaitUntilReady());
    const unsigned long window = x.WaitForWindow(p.Pid(), gui_wait::kDeadlineMs);
    ASSERT_NE(window, 0u);
    x.WaitForSteadyFrame(window, 300, gui_wait::kDeadlineMs);
    const xtest::Rect client = x.Client(window);

    // Each step as the user takes it, again every few seconds while its
    // window has not come (the window manager may hand the focus over a
    // moment later), never so soon that a repeat could reach the window the
    // step brings.
    const std::string display = x.Name();
    const auto waitFor = [&](const QString &name, const QString &notId, const std::function<void()> &step) {
        std::vector<program_test::NamedWindow> found;
        QElapsedTimer sinceStep;
        const bool came = QTest::qWaitFor(
            [&] {
                found = WindowsNamed(display, name);
                std::erase_if(found, [&](const auto &w) { return w.id == notId; });
                if (found.empty() && (!sinceStep.isValid() || sinceStep.hasExpired(3000))) {
                    step();
                    sinceStep.start();
                }
                return !found.empty();
            },
            gui_wait::kDeadlineMs);
        return came ? found.front() : program_test::NamedWindow{};
    };
    const QString dialogName = QString::fromStdString(venmora::LoadStrEnglish(1109));
    const QString exportTitle = QString::fromStdString(venmora::LoadStrEnglish(1245));
    // The pointer stays where the click left it, as with a user who goes on
    // with the keys: moved onto a dialog, it would have the window manager
    // hand the focus to the pointer's window, which the toolkit does not
    // count as the dialog's, and the dialog's access keys would not work.
    const auto dialog = waitFor(dialogName, {}, [&] { x.Click(client.x + button.x(), client.y + button.y()); });
    ASSERT_FALSE(dialog.id.isEmpty()) << "no settings dialog: " << program_test::WindowNames(display).toStdString();
    const auto files = waitFor(exportTitle, {}, [&] { x.Key("Alt+f"); });
    ASSERT_FALSE(files.id.isEmpty()) << "no file dialog: " << program_test::WindowNames(display).toStdString();
    // The file dialog goes and the question, of the same caption, comes.
    const auto question = waitFor(exportTitle, files.id, [&] {
        if (!WindowsNamed(display, exportTitle).empty())
            x.Key("Return");
    });
    ASSERT_FALSE(question.id.isEmpty()) << "no question: " << program_test::WindowNames(display).toStdString();

    EXPECT_TRUE(p.StopWith(SIGTERM));
    EXPECT_EQ(ReadBytes(existing), own);
    // Nothing of the export happened: no styles went to the settings file.
    EXPECT_EQ(ReadBytes(p.Settings()).find("[Venmora_Duct.cfg]"), std::string::npos);
    ExpectShutDownKeys(p.Settings());
}

} // namespace
