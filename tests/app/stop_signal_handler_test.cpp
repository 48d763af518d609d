// The stop signals when the event loop never comes round to them: a burst
// of them, of any kinds, is left to the loop (which ends the program and
// writes its settings), while a repeat of one kind after a while ends a
// program that is stuck.
#include "app/stop_signals.h"
#include "platform/child_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a sequence of signals: wait long enough for the program to count as
// stuck before the next one.
constexpr int kWhile = 0;

std::string Describe(const std::vector<int> &sequence)
{
    std::string out;
    for (const int s : sequence)
        out += (out.empty() ? "" : ", ") + std::string(s == kWhile ? "(a while)" : ::sigabbrev_np(s));
    return out;
}

// The exit status of a child that installs the handlers and raises the
// signals of `sequence` one after the other, in a child of its own so that
// the actions and the signals stay there. The child never runs its event
// loop, as a program busy in a handler does not; it exits with 0 when no
// signal ended it. It starts with the stop signals at their defaults, as a
// program started from a terminal does, whatever the test was started with.
int ChildEndingWith(const std::vector<int> &sequence, bool hangUpIgnored = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        venmora::test::DefaultSignalActions({SIGTERM, SIGHUP, SIGINT});
        if (hangUpIgnored)
            ::signal(SIGHUP, SIG_IGN);
        int argc = 1;
        char name[] = "child";
        char *argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        venmora::InstallStopSignals([] { ::_exit(3); });
        for (const int s : sequence) {
            if (s == kWhile)
                std::this_thread::sleep_for(std::chrono::milliseconds(venmora::kStuckAfterMs + 300));
            else
                ::raise(s);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(StopSignalHandler, ABurstOfAnyMixIsLeftToTheEventLoop)
{
    // A session manager's SIGTERM and SIGHUP at logout, a script's kill
    // sent twice, Ctrl+C while the terminal closes.
    const std::vector<std::vector<int>> bursts = {
        {SIGTERM, SIGHUP}, {SIGTERM, SIGTERM}, {SIGINT, SIGTERM}, {SIGHUP, SIGINT},
        {SIGTERM, SIGHUP, SIGINT, SIGTERM, SIGHUP, SIGINT, SIGINT},
    };
    for (const auto &burst : bursts) {
        const int status = ChildEndingWith(burst);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << Describe(burst) << ": ended by " << (WIFSIGNALED(status) ? ::sigabbrev_np(WTERMSIG(status)) : "exit");
    }
}

TEST(StopSignalHandler, ARepeatOfOneKindAfterAWhileEndsAStuckProgram)
{
    struct Case {
        std::vector<int> sequence;
        int endedBy; // 0: the program was left alive
    };
    const Case cases[] = {
        {{SIGTERM, kWhile, SIGTERM}, SIGTERM},
        {{SIGINT, kWhile, SIGINT}, SIGINT},
        {{SIGHUP, SIGTERM, kWhile, SIGHUP}, SIGHUP},
        // Other kinds that come later are still a burst of their own.
        {{SIGTERM, kWhile, SIGHUP, SIGINT}, 0},
        {{SIGTERM, kWhile, SIGHUP, SIGINT, SIGTERM}, SIGTERM},
    };
    for (const Case &c : cases) {
        const int status = ChildEndingWith(c.sequence);
        if (c.endedBy == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Describe(c.sequence);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << Describe(c.sequence) << ": exit " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), c.endedBy) << Describe(c.sequence);
        }
    }
}

TEST(StopSignalHandler, ASignalStartedIgnoredStaysIgnored)
{
    // Under nohup: SIGHUP ignored before the handlers are installed, so
    // that not even a repeat after a while ends the program.
    const int status = ChildEndingWith({SIGHUP, kWhile, SIGHUP}, true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
