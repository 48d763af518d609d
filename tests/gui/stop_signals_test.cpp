// The real program stopped the ways a desktop session stops it: SIGTERM (a
// logout), SIGHUP (a closed terminal), SIGINT (Ctrl+C), also while a modal
// message is up, and a file-size limit met by the shut-down write.
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace {

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program on a settings folder of its own, on the offscreen platform.
class Program {
public:
    Program()
    {
        folder_ = dir_.path().toStdString() + "/BRIVANE/Venmora";
        std::filesystem::create_directories(folder_);
    }

    std::string Settings() const { return folder_ + "/settings.ini"; }
    const std::string &Folder() const { return folder_; }

    void WriteSettings(const std::string &content) const
    {
        std::ofstream(Settings(), std::ios::binary) << content;
    }

    // Starts the program and waits until it has written the language it
    // chose (the settings file had none): its signal handling is in place
    // from then on.
    bool StartAndWaitUntilReady()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/venmora");
        if (!QFile::exists(program))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process_.setProcessEnvironment(env);
        // The program keeps a stop signal ignored that it was started with
        // ignored (as nohup does): the test may itself run so.
        struct sigaction dflt {}, saved[3];
        dflt.sa_handler = SIG_DFL;
        const int stops[] = {SIGTERM, SIGHUP, SIGINT};
        for (int i = 0; i < 3; ++i)
            ::sigaction(stops[i], nullptr, &saved[i]);
        for (int i = 0; i < 3; ++i)
            if (saved[i].sa_handler == SIG_IGN)
                ::sigaction(stops[i], &dflt, nullptr);
        process_.start(program, {});
        for (int i = 0; i < 3; ++i)
            ::sigaction(stops[i], &saved[i], nullptr);
        if (!process_.waitForStarted())
            return false;
        return QTest::qWaitFor([&] { return ReadFile(Settings()).find("Lang=0") != std::string::npos; }, 10000);
    }

    pid_t Pid() const { return static_cast<pid_t>(process_.processId()); }

    // Sends the signal; true when the program then ended by itself, with
    // exit code 0, within five seconds.
    bool StopWith(int signal)
    {
        ::kill(Pid(), signal);
        const bool ended = process_.waitForFinished(5000);
        if (!ended) {
            process_.kill();
            process_.waitForFinished();
            return false;
        }
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    std::size_t Temporaries() const
    {
        std::size_t n = 0;
        for (const auto &e : std::filesystem::directory_iterator(folder_))
            if (e.path().filename().string().starts_with(".venmora-"))
                ++n;
        return n;
    }

    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    QTemporaryDir dir_;
    std::string folder_;
    QProcess process_;
};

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

TEST(StopSignalTest, ASignalWhileAStartUpMessageIsShownEndsItToo)
{
    // A duct list cut short by an empty field is told at start-up in a
    // modal message box: the signal ends it, and the program ends as well.
    Program p;
    p.WriteSettings(
        "[Venmora_Duct.cfg]\n"
        "0=  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0,\n"
        "1=  3,\"Quiet\",  2,   5.00,   0.80,   3.00,   0.15,101.32500,  20.00, 0.00, 0, 1, 0, 0, 0, 0\n"
        "[Venmora_Defu.cfg]\n0=  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\n");
    ASSERT_TRUE(p.StartAndWaitUntilReady());
    QTest::qWait(300);  // the message box is up by now
    EXPECT_TRUE(p.StopWith(SIGTERM));
    ExpectShutDownKeys(p.Settings());
    // The styles are still there: nothing was erased on the way out.
    EXPECT_NE(ReadFile(p.Settings()).find("\"Quiet\""), std::string::npos);
}

TEST(StopSignalTest, AFileSizeLimitMakesTheShutDownWriteFailQuietly)
{
    // The settings file is larger than the limit the program runs under by
    // the time it shuts down: the write fails, the old file stays whole, no
    // temporary file is left, and the program ends normally.
    Program p;
    p.WriteSettings("[Notes]\n" + std::string(64 * 1024, ';') + "\n");
    ASSERT_TRUE(p.StartAndWaitUntilReady());
    const std::string before = ReadFile(p.Settings());
    const rlimit limit{before.size() + 16, before.size() + 16};
    ASSERT_EQ(::prlimit(p.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    EXPECT_TRUE(p.StopWith(SIGTERM));
    EXPECT_EQ(ReadFile(p.Settings()), before);
    EXPECT_EQ(p.Temporaries(), 0u);
}

} // namespace
