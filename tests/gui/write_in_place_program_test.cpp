// The real program on a settings folder that takes no new file (mode 555),
// where it writes its settings file in place: with no folder to keep the
// copy of the old content in, or no room on the disk for it, as two
// instances that close together, and beside another instance stopped half
// way through its write or another program holding the file's lock. As
// root, the program runs without the capabilities that override file modes
// (tests/platform/file_modes_bind.h), so that the folders refuse it as they
// refuse any user.
#include "platform/atomic_write.h"
#include "platform/env_var.h"
#include "platform/file_modes_bind.h"
#include "platform/in_place_test_util.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "app/message_format.h"
#include "app/string_table.h"
#include "bound_program.h"
#include "full_disk.h"
#include "waits.h"
#include "x11/x_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bound_program::BoundProgram;

// A deadline for what comes once a wait for another program's write (half
// a minute) has run out: an end that must come, not a speed goal.
constexpr int kBeyondTheWaitMs = 120000;
using venmora::test::ReadBytes;
using venmora::test::WriteBytes;

class ProgramInPlaceTest : public bound_program::FoldersTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder_)));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home_)));
    }
    void TearDown() override
    {
        ::chmod(folder_.c_str(), 0755);
        ::chmod(cache_.c_str(), 0755);
    }

    // The settings file holds `content`; the folder takes no new file.
    void Settings(const std::string &content)
    {
        ::chmod(folder_.c_str(), 0755);
        WriteBytes(settings_, content);
        ASSERT_EQ(::chmod(settings_.c_str(), 0644), 0);
        const venmora::test::FileModesBind bound;
        ASSERT_TRUE(venmora::test::RefuseNewFiles(folder_))
            << "the folder still takes new files: the fault cannot be shown";
    }

};

// A shut-down write that cannot keep a copy of the old content anywhere (the
// cache folder read-only, or a file where it should be, and no runtime
// folder of the user's own) stores nothing, and the program says so on
// standard error as it ends by a stop signal, naming the folder to mend; it
// is never taken for done. With a runtime folder of the user's own, the copy
// goes there and the keys are stored.
TEST_F(ProgramInPlaceTest, AShutDownWriteWithNowhereToKeepTheOldContentIsToldOnStandardError)
{
    const std::string runtime = base_ + "/run";
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    const std::string content = "[Common]\nLang=0\n[Settings]\nCfgPath=/tmp/\n";
    const struct {
        const char *what;
        bool cacheIsAFile;
        bool withRuntime;
    } cases[] = {
        {"a read-only cache folder", false, false},
        {"a file where the cache folder should be", true, false},
        {"a read-only cache folder and a runtime folder", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(cache_);
        if (c.cacheIsAFile) {
            WriteBytes(cache_, "not a folder");
        } else {
            ASSERT_EQ(::mkdir(cache_.c_str(), 0500), 0);
        }
        Settings(content);
        const std::string errors = base_ + "/errors.txt";
        {
            BoundProgram program(config_, home_, cache_, c.withRuntime ? runtime : std::string(), errors);
            ASSERT_TRUE(program.Ready());
            program.Stop();
            EXPECT_TRUE(program.Ended());
        }
        ::chmod(cache_.c_str(), 0755);
        const std::string told = ReadBytes(errors);
        if (c.withRuntime) {
            EXPECT_EQ(told.find("Venmora - "), std::string::npos) << told;
            EXPECT_GT(venmora::IniFile(settings_).ReadInteger("Window", "Width", -1), 0) << "the keys were not stored";
            EXPECT_TRUE(QDir(QString::fromStdString(runtime + "/BRIVANE/Venmora")).isEmpty());
        } else {
            EXPECT_EQ(ReadBytes(settings_), content) << "the settings file was changed";
            const std::string text = venmora::LoadStr(1094) + ": " +
                                     venmora::FormatStr(1341, {settings_, cache_ + "/BRIVANE/Venmora"}) + "\n";
            // Once, whatever else the toolkit writes there.
            const std::size_t at = told.find(text);
            EXPECT_NE(at, std::string::npos) << told;
            EXPECT_EQ(told.find(text, at + 1), std::string::npos) << told;
        }
    }
}

// The disk of the cache folder is full (a file system of its own, filled):
// the shut-down write, which has no room for its copy of the old content,
// stores nothing and says so naming what to do about it, some space to
// free, not a folder to make writable.
TEST_F(ProgramInPlaceTest, AFullDiskIsToldAsADiskWithoutRoom)
{
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    if (!full_disk::FullDiskPossible(cache_))
        GTEST_SKIP() << "no mount namespace of its own here for a full disk";
    const std::string content = "[Common]\nLang=0\n[Settings]\nCfgPath=/tmp/\n";
    Settings(content);
    const std::string errors = base_ + "/errors.txt";
    {
        bound_program::BoundRun run;
        run.inChild = [cache = cache_] { return full_disk::FullDiskAt(cache); };
        BoundProgram program(config_, home_, cache_, std::string(), errors, run);
        ASSERT_TRUE(program.Ready());
        program.Stop();
        EXPECT_TRUE(program.Ended());
    }
    EXPECT_EQ(ReadBytes(settings_), content) << "the settings file was changed";
    const std::string told = ReadBytes(errors);
    const std::string folder = cache_ + "/BRIVANE/Venmora";
    EXPECT_NE(told.find(venmora::LoadStr(1094) + ": " + venmora::FormatStr(1348, {settings_, folder}) + "\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(told.find(venmora::FormatStr(1341, {settings_, folder})), std::string::npos) << told;
}

// Another program holds the settings file's lock when the program is
// stopped, as `flock settings.ini sleep 600` holds it: the shut-down write
// of a stopped program waits for nothing, gives up at once, stores nothing
// and says so on standard error, once, where the folder takes new files and
// where it does not; the program ends normally, within moments. Both run
// side by side.
TEST_F(ProgramInPlaceTest, AShutDownWriteThatAnotherProgramHoldsIsToldOnStandardError)
{
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    // No language yet: the start writes the one it chose, and is through
    // with the file once that is there.
    const std::string content = "[Settings]\nCfgPath=/tmp/\n";
    Settings(content);
    const std::string openConfig = base_ + "/open-config";
    const std::string openSettings = openConfig + "/BRIVANE/Venmora/settings.ini";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(openConfig + "/BRIVANE/Venmora")));
    WriteBytes(openSettings, content);
    const struct {
        std::string config, settings, errors;
    } cases[] = {{config_, settings_, base_ + "/errors-in-place.txt"},
                 {openConfig, openSettings, base_ + "/errors-open.txt"}};
    std::vector<std::unique_ptr<BoundProgram>> programs;
    std::vector<std::unique_ptr<venmora::test::LockHolder>> holders;
    std::vector<std::string> started;
    for (const auto &c : cases) {
        programs.push_back(std::make_unique<BoundProgram>(c.config, home_, cache_, std::string(), c.errors));
        ASSERT_TRUE(programs.back()->Ready());
    }
    for (const auto &c : cases) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadBytes(c.settings).find("Lang=0") != std::string::npos; },
                                    gui_wait::kDeadlineMs));
        started.push_back(ReadBytes(c.settings));
        holders.push_back(std::make_unique<venmora::test::LockHolder>(c.settings));
        ASSERT_TRUE(holders.back()->Held());
    }
    for (const auto &program : programs)
        program->Stop();
    for (std::size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(cases[i].config);
        // Far less than the half minute of the wait.
        EXPECT_TRUE(programs[i]->Ended(10000));
        EXPECT_EQ(ReadBytes(cases[i].settings), started[i]) << "the settings file was changed";
        const std::string told = ReadBytes(cases[i].errors);
        const std::string text = venmora::LoadStr(1094) + ": " + venmora::FormatStr(1365, {cases[i].settings}) + "\n";
        const std::size_t at = told.find(text);
        EXPECT_NE(at, std::string::npos) << told;
        EXPECT_EQ(told.find(text, at + 1), std::string::npos) << told;
    }
}

// Another instance stopped half way through its write in place of the
// settings file (SIGSTOP: Ctrl+Z, a debugger, a frozen session) holds the
// file's lock. An instance started meanwhile waits for it once, showing
// why, and after half a minute opens with its defaults and says so in a
// box; it never writes them over the file: once the stopped instance goes
// on, the file holds what that instance writes, the user's language,
// theme, style-file folder and chosen styles, also after the second
// instance has ended.
TEST_F(ProgramInPlaceTest, AStartBesideAnInstanceStoppedHalfWayNeverWritesItsDefaultsOverTheFile)
{
    xtest::XSession x;
    XTEST_NEED(x.Ready(), "no X session: " + x.Error());
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    // The stored width is below the least one, so that the write changes
    // the file's head, and long enough a style list for a write that lasts.
    std::string content = "[Window]\nTop=40\nLeft=40\nWidth=100\nHeight=700\n[Common]\nLang=1\n"
                          "[Settings]\nS_cnt=2\nK_cnt=1\nCfgPath=/home/user/my-styles/\nSKM_SkinName=Ocean\n"
                          "[Venmora_Defu.cfg]\n0=  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\n"
                          "1=  2,\"Grille B\",  70.00,   2.00,   5.00, 0, 0, 0, 0\n[Venmora_Duct.cfg]\n";
    for (int i = 0; i < 12000; ++i)
        content += std::to_string(i) + "=" + std::to_string(i + 1) + ",\"Style " + std::to_string(i) +
                   "\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\n";
    const std::string_view head = std::string_view(content).substr(0, 64);
    // Stopped as soon as its write in place is under way (its copy of the
    // old content begun, or the file changed), while it holds the file; a
    // write through before the stop came is made again.
    const std::string journals = cache_ + "/BRIVANE/Venmora";
    const auto underWay = [&] {
        std::error_code ec;
        return !std::filesystem::is_empty(journals, ec) || !venmora::test::BeginsWith(settings_, head);
    };
    std::unique_ptr<BoundProgram> first;
    for (int attempt = 0; attempt < 10 && !venmora::test::HeldByAnother(settings_); ++attempt) {
        if (first) {
            first->Signal(SIGCONT);
            ASSERT_TRUE(first->Ended());
        }
        Settings(content);
        first = std::make_unique<BoundProgram>(config_, base_ + "/a", cache_, std::string(), std::string());
        ASSERT_TRUE(first->Ready());
        first->Stop();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(gui_wait::kDeadlineMs);
        while (!underWay() && venmora::test::HasNotEnded(first->Pid()) && std::chrono::steady_clock::now() < deadline) {
        }
        first->Signal(SIGSTOP);
    }
    ASSERT_TRUE(venmora::test::HeldByAnother(settings_)) << "no stop came while the write was under way";
    BoundProgram &stopped = *first;

    const auto began = std::chrono::steady_clock::now();
    const std::string errors = base_ + "/errors.txt";
    BoundProgram second(config_, base_ + "/b", cache_, std::string(), errors, {x.Name(), {}});
    ASSERT_TRUE(second.Ready());
    const unsigned long notice = x.WaitForWindowTitled(second.Pid(), gui_wait::kDeadlineMs, "Venmora");
    const auto noticed = std::chrono::steady_clock::now();
    EXPECT_NE(notice, 0ul) << "no notice of the wait";
    const unsigned long box = x.WaitForWindowTitled(second.Pid(), kBeyondTheWaitMs, venmora::LoadStr(1243));
    const auto boxed = std::chrono::steady_clock::now();
    ASSERT_NE(box, 0ul) << "no box told why the settings are not the stored ones";
    EXPECT_FALSE(x.Shown(notice)) << "the notice stayed";
    std::printf("the second start showed its notice after %.1f s and its box after %.1f s\n",
                std::chrono::duration<double>(noticed - began).count(),
                std::chrono::duration<double>(boxed - began).count());

    stopped.Signal(SIGCONT);
    EXPECT_TRUE(stopped.Ended());
    const std::string written = ReadBytes(settings_);
    for (const char *kept : {"Lang=1\n", "S_cnt=2\n", "K_cnt=1\n", "CfgPath=/home/user/my-styles/\n",
                             "SKM_SkinName=Ocean\n"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept;
    second.Stop();
    EXPECT_TRUE(second.Ended());
    EXPECT_EQ(ReadBytes(settings_), written) << "the second instance wrote over the file";
    EXPECT_EQ(ReadBytes(errors).find("Venmora - "), std::string::npos) << ReadBytes(errors);
}

ino_t Inode(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Two instances on the same settings and cache folders close together, as a
// logout closes them. Each writes its own content (their documents folders,
// the default style-file folder they store, differ in length) over a file
// whose last section is a long style list. The second is stopped 0 to 20 ms
// after the first; or just as the first's write begins to change the file,
// where the first is held (SIGSTOP) until the second has written or waited
// a while, or killed (kill -9). After the next start the file is what one
// of them writes alone, or the old content, never a mix: no instance tears
// the other's write, and no style line loses its tail.
TEST_F(ProgramInPlaceTest, TwoInstancesClosingTogetherLeaveOneWholeFile)
{
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    const std::string homeA = base_ + "/a", homeB = base_ + "/b-whose-home-folder-has-a-much-longer-name";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(homeA)) && QDir().mkpath(QString::fromStdString(homeB)));
    std::string content = "[Common]\nLang=0\n[Window]\nTop=40\nLeft=40\nWidth=600\nHeight=700\n"
                          "[Settings]\nS_cnt=0\nK_cnt=0\n"
                          "[Venmora_Defu.cfg]\n0=  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\n"
                          "[Venmora_Duct.cfg]\n";
    constexpr int kStyles = 4000;
    for (int i = 0; i < kStyles; ++i)
        content += std::to_string(i) + "=" + std::to_string(i + 1) + ",\"Style " + std::to_string(i) +
                   "\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\n";
    const std::string_view head = std::string_view(content).substr(0, 200);
    // What each writes when it closes alone: in place, into the file itself
    // (a file put in its place would mean the folder did not refuse the
    // program, and no run could tear anything).
    const auto alone = [&](const std::string &home) {
        Settings(content);
        const ino_t before = Inode(settings_);
        BoundProgram program(config_, home, cache_, std::string(), std::string());
        EXPECT_TRUE(program.Ready());
        program.Stop();
        EXPECT_TRUE(program.Ended());
        EXPECT_EQ(Inode(settings_), before) << "not written in place";
        return ReadBytes(settings_);
    };
    const std::string byA = alone(homeA), byB = alone(homeB);
    ASSERT_NE(byA.find("CfgPath=" + homeA + "/Documents"), std::string::npos) << byA.substr(0, 400);
    ASSERT_NE(byB.find("CfgPath=" + homeB + "/Documents"), std::string::npos) << byB.substr(0, 400);
    ASSERT_FALSE(byA.starts_with(head));

    constexpr int kKinds = 3, kRuns = 8 * kKinds;
    int torn[kKinds] = {};
    std::string seen;
    for (int run = 0; run < kRuns; ++run) {
        Settings(content);
        BoundProgram a(config_, homeA, cache_, std::string(), std::string());
        BoundProgram b(config_, homeB, cache_, std::string(), std::string());
        ASSERT_TRUE(a.Ready());
        ASSERT_TRUE(b.Ready());
        const bool aFirst = run / kKinds % 2 == 0;
        BoundProgram &one = aFirst ? a : b, &other = aFirst ? b : a;
        one.Stop();
        const int kind = run % kKinds;
        if (kind == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * (run / kKinds % 5)));
        } else {
            venmora::test::WaitUntilTheWriteBegins(
                settings_, head, one.Pid(), std::chrono::steady_clock::now() + std::chrono::milliseconds(gui_wait::kDeadlineMs));
            one.Signal(kind == 1 ? SIGSTOP : SIGKILL);
        }
        other.Stop();
        if (kind == 1) {
            // The second waits for the first, or (were it not to) has written
            // by then; a busy machine only makes the run show less.
            other.EndsWithin(300);
            one.Signal(SIGCONT);
        }
        if (kind != 2) {
            EXPECT_TRUE(one.Ended());
        }
        EXPECT_TRUE(other.Ended());
        // The next start.
        {
            const venmora::test::EnvVar cache("XDG_CACHE_HOME", cache_.c_str());
            venmora::RecoverInterruptedWrite(settings_);
        }
        const std::string now = ReadBytes(settings_);
        if (now != byA && now != byB && now != content) {
            ++torn[kind];
            seen += " " + std::to_string(run);
        }
    }
    const int all = torn[0] + torn[1] + torn[2];
    EXPECT_EQ(all, 0) << all << " of " << kRuns << " runs left a file neither instance writes (runs" << seen << ")";
    std::printf("%d runs of two instances, torn: SIGTERMs 0 to 20 ms apart %d of %d; SIGSTOP of the first as its "
                "write began %d of %d; kill -9 of the first there %d of %d\n",
                kRuns, torn[0], kRuns / kKinds, torn[1], kRuns / kKinds, torn[2], kRuns / kKinds);
}

} // namespace
