// The stop signals when the event loop never comes round to them: the first
// one is handed to the loop, a second one ends the program by its default
// action at once.
#include "app/stop_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit status of a child that installs the handlers and raises `first`
// and then `second`, in a child of its own so that the defaults put back and
// the signals raised stay there. The child never runs its event loop, as a
// program busy in a handler does not; it exits with 0 when neither signal
// ended it.
int ChildEndingWith(int first, int second, bool hangUpIgnored = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (hangUpIgnored)
            ::signal(SIGHUP, SIG_IGN);
        int argc = 1;
        char name[] = "child";
        char *argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        venmora::InstallStopSignals([] { ::_exit(3); });
        ::raise(first);
        ::raise(second);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(StopSignalHandler, ASecondSignalEndsAProgramWhoseLoopIsBusy)
{
    for (const auto &[first, second] : {std::pair{SIGTERM, SIGTERM}, std::pair{SIGINT, SIGTERM}, std::pair{SIGHUP, SIGINT}}) {
        const int status = ChildEndingWith(first, second);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signals " << first << ", " << second << ": exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), second);
    }
}

TEST(StopSignalHandler, ASignalStartedIgnoredStaysIgnored)
{
    // Under nohup: SIGHUP ignored before the handlers are installed.
    const int status = ChildEndingWith(SIGTERM, SIGHUP, true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
