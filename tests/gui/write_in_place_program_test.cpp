// The real program on a settings folder that takes no new file (mode 555),
// where it writes its settings file in place: with no folder to keep the
// copy of the old content in, and as two instances that close together.
// As root, the program runs without the capabilities that override file
// modes (tests/platform/file_modes_bind.h), so that the folders refuse it
// as they refuse any user.
#include "platform/atomic_write.h"
#include "platform/env_var.h"
#include "platform/file_modes_bind.h"
#include "platform/in_place_test_util.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "app/message_format.h"
#include "app/string_table.h"
#include "bound_program.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using bound_program::BoundProgram;
using venmora::test::ReadBytes;
using venmora::test::WriteBytes;

class ProgramInPlaceTest : public ::testing::Test {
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

    const QTemporaryDir dir_;
    const std::string base_ = dir_.path().toStdString();
    const std::string config_ = base_ + "/config";
    const std::string folder_ = config_ + "/BRIVANE/Venmora";
    const std::string settings_ = folder_ + "/settings.ini";
    const std::string home_ = base_ + "/home";
    const std::string cache_ = base_ + "/cache";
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
