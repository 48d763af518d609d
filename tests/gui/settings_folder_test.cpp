// The real program on a settings folder that takes no new file (mode 555)
// around a settings file that may be written: no temporary file can be made
// there, and the language chosen at construction and the keys of the
// shut-down must still reach the file. As root, the program runs without
// the capabilities that override file modes
// (tests/platform/file_modes_bind.h), so that the folder refuses it as it
// refuses any user.
#include "bound_program.h"
#include "platform/file_modes_bind.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using venmora::test::ReadBytes;

TEST(SettingsFolderTest, AFolderThatTakesNoNewFileStillGetsTheLanguageAndTheShutDownKeys)
{
    const venmora::test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string &base = dir.path();
    const std::string config = base + "/config", folder = config + "/BRIVANE/Venmora";
    const std::string settings = folder + "/settings.ini", home = base + "/home";
    for (const std::string &d : {folder, home})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(d)));
    {
        QFile file(QString::fromStdString(settings));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nCfgPath=/tmp/\n");
    }
    ASSERT_EQ(::chmod(settings.c_str(), 0644), 0);
    struct stat before {};
    ASSERT_EQ(::stat(settings.c_str(), &before), 0);

    // The fault is real for the program: its settings folder takes no new
    // file.
    {
        const venmora::test::FileModesBind bound;
        ASSERT_TRUE(venmora::test::RefuseNewFiles(folder))
            << "the folder still takes new files: the fault cannot be shown";
    }

    {
        bound_program::BoundProgram program(config, home, base + "/cache", std::string(), std::string());
        ASSERT_TRUE(program.Ready());
        // The construction stores the language it chose.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ReadBytes(settings).find("Lang=0") != std::string::npos; },
                                    gui_wait::kDeadlineMs))
            << ReadBytes(settings);
        program.Stop();
        EXPECT_TRUE(program.Ended());
    }
    ::chmod(folder.c_str(), 0755);

    const venmora::IniFile ini(settings);
    EXPECT_EQ(ini.ReadInteger("Common", "Lang", -1), 0);
    EXPECT_GT(ini.ReadInteger("Window", "Width", -1), 0) << "the shut-down keys were lost";
    EXPECT_TRUE(ini.ValueExists("Settings", "S_TOP"));
    EXPECT_EQ(ini.ReadString("Settings", "CfgPath", ""), "/tmp/");
    EXPECT_EQ(venmora::test::CountEntries(folder), 1u);
    // Written in place, into the file itself: a file put in its place would
    // mean the folder did not refuse the program.
    struct stat after {};
    ASSERT_EQ(::stat(settings.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not written in place";
}

} // namespace
