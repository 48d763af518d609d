// The real program on a settings folder that takes no new file (mode 555)
// around a settings file that may be written: no temporary file can be made
// there, and the language chosen at construction and the keys of the
// shut-down must still reach the file. The program runs as a user whom the
// folder's mode binds (root is not bound by it; see
// tests/platform/bound_by_permissions.h), from a copy that user can reach
// wherever the build and TMPDIR lie.
#include "platform/bound_by_permissions.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using venmora::test::ReadBytes;

// The program and the data files it reads beside itself, copied into
// `folder` (readable by all): the build folder may lie where another user
// cannot go, as in a checkout in root's own home. Gives the copy's path.
QString CopyOfTheProgram(const QString &folder)
{
    const QDir built(QCoreApplication::applicationDirPath());
    QDirIterator files(built.path(), {QStringLiteral("venmora"), QStringLiteral("venmora.JPN"), QStringLiteral("*.cfg"),
                                      QStringLiteral("*.html"), QStringLiteral("*.asz")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString to = folder + QLatin1Char('/') + built.relativeFilePath(from);
        const QString into = QFileInfo(to).path();
        if (!QDir().mkpath(into) || ::chmod(into.toUtf8().constData(), 0755) != 0 || !QFile::copy(from, to))
            return {};
    }
    const QString program = folder + QStringLiteral("/venmora");
    return QFile::exists(program) ? program : QString();
}

TEST(SettingsFolderTest, AFolderThatTakesNoNewFileStillGetsTheLanguageAndTheShutDownKeys)
{
    const venmora::test::TempDir dir(venmora::test::TempDirFor::kOtherUsers);
    ASSERT_FALSE(dir.path().empty());
    const std::string &base = dir.path();
    const std::string config = base + "/config", brivane = config + "/BRIVANE", folder = brivane + "/Venmora";
    const std::string settings = folder + "/settings.ini", home = base + "/home";
    const QString program = CopyOfTheProgram(QString::fromStdString(dir.File("program")));
    ASSERT_FALSE(program.isEmpty()) << "the program was not copied";
    for (const std::string &d : {config, brivane, folder, home})
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(d)));
    {
        QFile file(QString::fromStdString(settings));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nCfgPath=/tmp/\n");
    }
    ASSERT_EQ(::chmod(settings.c_str(), 0644), 0);

    // The fault is real for the user the program runs as: its settings
    // folder takes no new file.
    ASSERT_EQ(venmora::test::RunBoundByPermissions({config, brivane, folder, settings, home},
                                                   [&]() -> std::string {
                                                       if (::chmod(folder.c_str(), 0555) != 0)
                                                           return "cannot make the folder read-only";
                                                       const std::string probe = folder + "/probe";
                                                       const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
                                                       if (fd < 0)
                                                           return {};
                                                       ::close(fd);
                                                       ::unlink(probe.c_str());
                                                       return "the folder still takes new files";
                                                   }),
              "");

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(env);
    const uid_t user = venmora::test::BoundUser();
    process.setChildProcessModifier([user] {
        if (::geteuid() == 0 && user != 0) {
            ::setgroups(0, nullptr);
            if (::setgid(user) != 0 || ::setuid(user) != 0)
                ::_exit(127);
        }
        // The stop signal of the test reaches the program's own handling.
        ::signal(SIGTERM, SIG_DFL);
    });
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted());
    // The construction stores the language it chose.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadBytes(settings).find("Lang=0") != std::string::npos; },
                                gui_wait::kDeadlineMs))
        << ReadBytes(settings);
    QTest::qWait(200);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const bool ended = process.waitForFinished(gui_wait::kDeadlineMs);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(process.exitCode(), 0);
    ::chmod(folder.c_str(), 0755);

    const venmora::IniFile ini(settings);
    EXPECT_EQ(ini.ReadInteger("Common", "Lang", -1), 0);
    EXPECT_GT(ini.ReadInteger("Window", "Width", -1), 0) << "the shut-down keys were lost";
    EXPECT_TRUE(ini.ValueExists("Settings", "S_TOP"));
    EXPECT_EQ(ini.ReadString("Settings", "CfgPath", ""), "/tmp/");
    EXPECT_EQ(venmora::test::CountEntries(folder), 1u);
}

} // namespace
