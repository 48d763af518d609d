// The real program with its settings on a file system that keeps no locks
// (tests/nolock_fs: every flock refused with ENOLCK, as on some network
// disks): its changes of the settings file cannot be locked against another
// instance's, and it says so once in a run, and stores them all the same.
// On an X server of its own under twm, where its box is found by its title.
#include "program_process.h"
#include "waits.h"
#include "x11/x_session.h"

#include "app/message_format.h"
#include "app/string_table.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/types.h>

namespace {

class NoLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XTEST_NEED(!xtest::FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
        session_ = std::make_unique<xtest::XSession>();
        ASSERT_TRUE(session_->Ready()) << session_->Error();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(backing_ + "/BRIVANE/Venmora")));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mount_)));
    }

    // One run of the program on the settings folder of the file system,
    // its standard error kept in `errors`.
    void Start(const std::string &errors)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(mount_));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(session_->Name()));
        env.remove(QStringLiteral("QT_FONT_DPI"));
        env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
        process_.setProcessEnvironment(env);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QString::fromStdString(errors));
        process_.setChildProcessModifier([] { venmora::test::DefaultSignalActions(); });
        const QString bin = QCoreApplication::applicationDirPath();
        process_.start(bin + QStringLiteral("/nolock_fs"),
                       {QString::fromStdString(backing_), QString::fromStdString(mount_), bin + QStringLiteral("/venmora")});
    }

    // Waits until a window of that title shows; false when none did, or
    // the run ended first.
    bool WaitForWindowTitled(const QString &title)
    {
        return QTest::qWaitFor(
            [&] {
                return process_.state() == QProcess::NotRunning ||
                       !program_test::WindowsNamed(session_->Name(), title).empty();
            },
            gui_wait::kDeadlineMs) &&
               process_.state() != QProcess::NotRunning;
    }

    // No such file system here: the run ended at once, saying so.
    bool NoFileSystem()
    {
        return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 125;
    }

    bool StopAndEnd()
    {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        return process_.waitForFinished(gui_wait::kDeadlineMs) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

    ~NoLockTest() override
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    QTemporaryDir dir_;
    const std::string backing_ = dir_.path().toStdString() + "/backing";
    const std::string mount_ = dir_.path().toStdString() + "/mount";
    const std::string settings_ = backing_ + "/BRIVANE/Venmora/settings.ini";
    std::unique_ptr<xtest::XSession> session_;
    QProcess process_;
};

TEST_F(NoLockTest, ChangesWithoutALockAreToldOnceInARunAndStoredAllTheSame)
{
    const QString warning = QString::fromStdString(venmora::LoadStr(1243));
    const QString title = QStringLiteral("Venmora");
    // A first start: its language is stored as it starts, without a lock,
    // and the user hears of that, in a box.
    std::ofstream(settings_) << "[Settings]\nCfgPath=/tmp/\n";
    const std::string firstErrors = dir_.path().toStdString() + "/first.txt";
    Start(firstErrors);
    const bool told = WaitForWindowTitled(warning);
    if (NoFileSystem())
        GTEST_SKIP() << "no file system of FUSE here: " << program_test::ReadBytes(firstErrors);
    ASSERT_TRUE(told) << "no box said that the changes go unlocked";
    const auto boxes = program_test::WindowsNamed(session_->Name(), warning);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(session_->Close(boxes[0].id.toULong(nullptr, 16)));
    ASSERT_TRUE(WaitForWindowTitled(title)) << "the main window did not show";
    // The end of the run stores its settings without a lock too, and says
    // nothing more of it.
    ASSERT_TRUE(StopAndEnd()) << program_test::ReadBytes(firstErrors);
    const std::string notice = venmora::FormatStr(1359, {mount_ + "/BRIVANE/Venmora/settings.ini",
                                                         std::string(std::strerror(ENOLCK))});
    EXPECT_EQ(program_test::ReadBytes(firstErrors).find(notice), std::string::npos)
        << program_test::ReadBytes(firstErrors);
    const std::string stored = program_test::ReadBytes(settings_);
    EXPECT_NE(stored.find("Lang=0"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Top="), std::string::npos) << stored;

    // A later run changes the file only as it ends: stopped, it says so on
    // standard error, once.
    const std::string laterErrors = dir_.path().toStdString() + "/later.txt";
    Start(laterErrors);
    ASSERT_TRUE(WaitForWindowTitled(title)) << "the main window did not show";
    ASSERT_TRUE(StopAndEnd()) << program_test::ReadBytes(laterErrors);
    const std::string later = program_test::ReadBytes(laterErrors);
    const std::string line = venmora::LoadStr(1243) + ": " + notice + "\n";
    const std::size_t at = later.find(line);
    EXPECT_NE(at, std::string::npos) << later;
    EXPECT_EQ(later.find(line, at + 1), std::string::npos) << later;
}

} // namespace
