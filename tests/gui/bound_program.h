// The real program started by a test as a child process, bound by file
// modes as root (tests/platform/file_modes_bind.h), so that a folder of
// mode 555 refuses it as it refuses any user; stopped by signals as a
// logout stops it.
#pragma once

#include "platform/child_signals.h"
#include "platform/file_modes_bind.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace bound_program {

// Whether the process `pid` handles SIGTERM itself by now: from then on a
// stop ends it through its shut-down, which writes the settings.
inline bool HandlesStops(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// What a run may have beside its folders.
struct BoundRun {
    // The X display it shows on, rather than Qt's offscreen platform.
    std::string display;
    // Run in the child before the program starts (and before the
    // overrides go), such as a mount of its own; false ends the child.
    std::function<bool()> inChild;
};

// One run of the real program (the one built beside the test) on the
// settings folder under `config`, with the environment given, bound by file
// modes (DropFileModeOverridesForGood); in English, on Qt's offscreen
// platform unless `run` names a display. A program still running as it
// goes is killed.
class BoundProgram {
public:
    BoundProgram(const std::string &config, const std::string &home, const std::string &cache,
             const std::string &runtime, const std::string &errors, const BoundRun &run = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(cache));
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        if (runtime.empty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.remove(QStringLiteral("LC_ALL"));
        if (run.display.empty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(run.display));
        }
        process_.setProcessEnvironment(env);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(errors.empty() ? QProcess::nullDevice() : QString::fromStdString(errors));
        process_.setChildProcessModifier([inChild = run.inChild] {
            if (inChild && !inChild())
                ::_exit(126);
            if (!venmora::test::DropFileModeOverridesForGood())
                ::_exit(127);
            // The stop signals of the test reach the program's own handling,
            // whatever the test was started with.
            venmora::test::DefaultSignalActions();
        });
        process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/venmora"), {});
    }
    ~BoundProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Started, and handling the stop signal itself: from then on a stop
    // ends it through its shut-down.
    bool Ready()
    {
        return process_.waitForStarted() &&
               QTest::qWaitFor([&] { return HandlesStops(process_.processId()); }, gui_wait::kDeadlineMs);
    }
    pid_t Pid() const { return static_cast<pid_t>(process_.processId()); }
    void Stop() { Signal(SIGTERM); }
    // Never to a process id of 0, which would stop the test's own group.
    void Signal(int signal)
    {
        if (const pid_t pid = Pid(); pid > 0)
            ::kill(pid, signal);
    }
    void EndsWithin(int ms) { process_.waitForFinished(ms); }
    // Ends by itself, with exit code 0, within `ms`.
    bool Ended(int ms = gui_wait::kDeadlineMs)
    {
        return (process_.state() == QProcess::NotRunning || process_.waitForFinished(ms)) &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

private:
    QProcess process_;
};

// A test of runs of the program on folders of their own: a settings folder
// under `config_`, a home and a cache, in a temporary folder that goes with
// the test.
class FoldersTest : public ::testing::Test {
protected:
    const QTemporaryDir dir_;
    const std::string base_ = dir_.path().toStdString();
    const std::string config_ = base_ + "/config";
    const std::string folder_ = config_ + "/BRIVANE/Venmora";
    const std::string settings_ = folder_ + "/settings.ini";
    const std::string home_ = base_ + "/home";
    const std::string cache_ = base_ + "/cache";
};

} // namespace bound_program
