// The real program as a child process, on the offscreen platform and a
// settings folder of its own, for the tests that start it, stop it and read
// what it wrote.
#pragma once

#include "waits.h"

#include "platform/child_signals.h"
#include "platform/test_temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace program_test {

using venmora::test::ReadBytes;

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

    // Runs the program on that X display instead of the offscreen platform.
    void UseDisplay(const std::string &display) { display_ = display; }

    // Gives the program an output that nobody reads any more, as a launcher
    // that has gone leaves it, and a start-up that writes a warning there.
    void OutputToAClosedPipe() { closedOutput_ = true; }

    // Keeps what the program writes to its standard error in this file.
    void ErrorOutputTo(const std::string &path) { errorFile_ = path; }

    // Starts the program with this variable in its environment as well.
    void SetEnvironment(const QString &name, const QString &value) { extraEnv_.insert(name, value); }

    void WriteSettings(const std::string &content) const
    {
        std::ofstream(Settings(), std::ios::binary) << content;
    }

    // Starts the program with `arguments` and waits until it has written
    // the language it chose (the settings file must hold none): its signal
    // handling is in place from then on.
    bool StartAndWaitUntilReady(const QStringList &arguments = {})
    {
        if (!Start(arguments))
            return false;
        return QTest::qWaitFor([&] { return ReadBytes(Settings()).find("Lang=0") != std::string::npos; },
                               gui_wait::kDeadlineMs);
    }

    // Starts the program with `arguments`, in English unless the settings
    // say otherwise.
    bool Start(const QStringList &arguments = {})
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/venmora");
        if (!QFile::exists(program))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), display_.empty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!display_.empty()) {
            env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
            // The X server's own density, as a desktop gives it.
            env.remove(QStringLiteral("QT_FONT_DPI"));
            env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
        }
        // Qt warns at start-up when the session gives no runtime folder.
        if (closedOutput_)
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        for (const QString &name : extraEnv_.keys())
            env.insert(name, extraEnv_.value(name));
        process_.setProcessEnvironment(env);
        // Its output is dropped: a new instance it starts of itself (a
        // restart) keeps the same output.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(errorFile_.empty() ? QProcess::nullDevice() : QString::fromStdString(errorFile_));
        // Or it goes to a pipe whose reader is closed before the program
        // starts, so that its first warning meets no reader.
        int pipeFds[2] = {-1, -1};
        if (closedOutput_) {
            if (::pipe(pipeFds) != 0)
                return false;
            ::close(pipeFds[0]);
        }
        const int writeEnd = pipeFds[1];
        process_.setChildProcessModifier([writeEnd] {
            // The program keeps a stop signal ignored that it was started
            // with ignored (as nohup does), and a broken pipe ignored would
            // spare it the one it meets here: the test may itself run so.
            venmora::test::DefaultSignalActions();
            if (writeEnd >= 0) {
                ::dup2(writeEnd, 1);
                ::dup2(writeEnd, 2);
                ::close(writeEnd);
            }
        });
        process_.start(program, arguments);
        if (pipeFds[1] >= 0)
            ::close(pipeFds[1]);
        return process_.waitForStarted();
    }

    // Waits until the program ends by itself; true when it did, with exit
    // code 0, within `ms`.
    bool WaitForEnd(int ms)
    {
        return process_.waitForFinished(ms) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

    pid_t Pid() const { return static_cast<pid_t>(process_.processId()); }

    // Sends the signal; true when the program then ended by itself, with
    // exit code 0, within the deadline.
    bool StopWith(int signal) { return StopWith(std::vector<int>{signal}); }

    // Sends the signals back to back, as a session manager does at logout.
    bool StopWith(const std::vector<int> &stops)
    {
        for (const int signal : stops)
            ::kill(Pid(), signal);
        const bool ended = process_.waitForFinished(gui_wait::kDeadlineMs);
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
    std::string display_;
    bool closedOutput_ = false;
    std::string errorFile_;
    QProcessEnvironment extraEnv_;
    QProcess process_;
};

// The names of all windows of an X display, as its server holds them
// (WM_NAME), read by xwininfo.
inline QString WindowNames(const std::string &display)
{
    QProcess info;
    info.start("xwininfo", {"-display", QString::fromStdString(display), "-root", "-tree"});
    info.waitForFinished(gui_wait::kDeadlineMs);
    return QString::fromUtf8(info.readAllStandardOutput());
}

// A window of an X display by its exact name (WM_NAME), with its place on
// the screen, as xwininfo reports them.
struct NamedWindow {
    QString id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline std::vector<NamedWindow> WindowsNamed(const std::string &display, const QString &name)
{
    // `     0x1e0000a "Venmora": ("venmora" "Venmora")  272x391+0+0  +1+21`
    static const char *const pattern =
        R"re(^\s*(0x[0-9a-f]+) "(.*)": .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)re";
    static const QRegularExpression line(QString::fromLatin1(pattern));
    std::vector<NamedWindow> found;
    for (const QString &text : WindowNames(display).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch() && m.captured(2) == name)
            found.push_back({m.captured(1), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(3).toInt(),
                             m.captured(4).toInt()});
    }
    return found;
}

} // namespace program_test
