// Two instances of the program on one settings file, their changes
// crossing: instance B (the real program, a child process) is stopped by a
// signal and has read the file for its last write; instance A (the main
// window of this test, with its real settings dialog) saves its styles
// while B is held between that read and its write (SIGSTOP the moment its
// new file appears, let go once A's Save is under way). Both changes must
// be in the file: B's keys of the end of the program, and A's styles. In
// an open settings folder, and in one the user may write but not list
// (mode 311), where both instances are bound by the folder's modes as any
// user but root is.
#include "bound_program.h"
#include "dialog_fixture.h"

#include "platform/file_modes_bind.h"
#include "platform/settings_store.h"
#include "platform/test_temp_dir.h"

#include <QDir>

#include <atomic>
#include <chrono>
#include <optional>
#include <csignal>
#include <string>
#include <thread>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dialog_test;

namespace {

// The settings folder's mode, 0 for the one it is made with.
class TwoInstancesTest : public DialogTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const std::string &f : {folder_, home_, cache_})
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(f)));
        settings_ = folder_ + "/settings.ini";
        venmora::SetSettingsPathForTests(settings_);
    }

    void TearDown() override
    {
        // The folder goes with the test, also where the test stopped half
        // way.
        ::chmod(folder_.c_str(), 0755);
        DialogTest::TearDown();
    }

    // A watch of the new files in the settings folder, taken while the
    // folder may still be read (a watch needs that only as it is taken);
    // -1 when none could be had.
    int WatchNewFiles()
    {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch >= 0 && ::inotify_add_watch(watch, folder_.c_str(), IN_CREATE) < 0) {
            ::close(watch);
            return -1;
        }
        return watch;
    }

    // B, stopped by a signal, held the moment its write's new file appears
    // in the folder (`watch`, which this closes), before it can be renamed
    // over the settings file. False when B got through first (its write was
    // through before the hold).
    bool HoldBetweenReadAndWrite(bound_program::BoundProgram &b, int watch)
    {
        if (watch < 0)
            return false;
        const std::string prefix = ".venmora-" + std::to_string(b.Pid()) + "-";
        b.Stop();
        std::string temporary;
        alignas(inotify_event) char buffer[4096];
        while (temporary.empty()) {
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len && std::string(event->name).rfind(prefix, 0) == 0) {
                    b.Signal(SIGSTOP);
                    temporary = folder_ + "/" + event->name;
                    break;
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        struct stat st {};
        return !temporary.empty() && ::stat(temporary.c_str(), &st) == 0;
    }

    const std::string base_ = dir_.path().toStdString();
    const std::string config_ = base_ + "/config";
    const std::string folder_ = config_ + "/BRIVANE/Venmora";
    const std::string home_ = base_ + "/home";
    const std::string cache_ = base_ + "/cache";
};

TEST_P(TwoInstancesTest, ASaveWhileAnotherInstanceStopsKeepsBothChanges)
{
    const unsigned mode = GetParam();
    // No theme key yet: B's end of the program writes one. A history long
    // enough for B's write to last a while.
    std::string content = "[Common]\nLang=0\n[Window]\nTop=40\nLeft=40\nWidth=400\nHeight=600\n"
                          "[Settings]\nS_cnt=0\nK_cnt=0\nCfgPath=/tmp/\n" +
                          Section("Venmora_Duct.cfg", kDucts) + Section("Venmora_Defu.cfg", kOutlets) + "[History]\n";
    for (int i = 0; i < 100000; ++i)
        content += "k" + std::to_string(i) + "=a value that makes the file long\n";
    WriteText(settings_, content);

    const std::string errors = base_ + "/errors.txt";
    bool held = false;
    std::unique_ptr<bound_program::BoundProgram> b;
    // B may get through its write before the hold: then once more.
    for (int attempt = 0; attempt < 5 && !held; ++attempt) {
        ::chmod(folder_.c_str(), 0755);
        WriteText(settings_, content);
        const int watch = WatchNewFiles();
        if (mode) {
            ASSERT_EQ(::chmod(folder_.c_str(), mode), 0);
        }
        b = std::make_unique<bound_program::BoundProgram>(config_, home_, cache_, std::string(), errors);
        ASSERT_TRUE(b->Ready());
        held = HoldBetweenReadAndWrite(*b, watch);
        if (!held)
            b->Signal(SIGCONT);
    }
    ASSERT_TRUE(held) << "instance B was never held between its read and its write";

    // A is bound by the folder's modes too.
    std::optional<venmora::test::FileModesBind> bound;
    if (mode)
        bound.emplace();
    TForm1 &a = Start();
    a.show();
    TDuctStyle &d = Dialog(a, 0);
    Pick(d.CB_FL, 2);
    // B goes on once A's Save is through, or once it waits for B.
    std::atomic<bool> saved{false}, waits{false};
    venmora::SetSettingsWaitHandler([&waits](const std::string &, bool waiting) {
        if (waiting)
            waits = true;
        return true;
    });
    std::thread goOn([&] {
        while (!saved && !waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        b->Signal(SIGCONT);
    });
    Click(d.Set_Save);
    saved = true;
    goOn.join();
    EXPECT_TRUE(b->Ended()) << venmora::test::ReadBytes(errors);
    venmora::SetSettingsWaitHandler(nullptr);
    bound.reset();

    const venmora::IniFile file(settings_);
    EXPECT_TRUE(file.ValueExists("Settings", "SKM_SkinName")) << "B's change was lost";
    const std::string standard = file.ReadString("Venmora_Duct.cfg", "0", "");
    EXPECT_NE(standard.find("\"Standard\""), std::string::npos) << standard;
    // The flow unit of the style, the eleventh field.
    EXPECT_NE(standard.find(", 2, 0, 0, 0, 0, 0"), std::string::npos) << "A's Save was lost: " << standard;
}

INSTANTIATE_TEST_SUITE_P(FolderModes, TwoInstancesTest, ::testing::Values(0u, 0311u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return info.param ? std::string("WritableNotListable") : std::string("Open");
                         });

} // namespace
