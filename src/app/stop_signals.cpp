#include "app/stop_signals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <ctime>
#include <iterator>
#include <fcntl.h>
#include <unistd.h>

namespace venmora {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler hands the signal to the event loop, a byte into a pipe which
// the loop watches. It keeps handling every later stop signal the same way,
// so that a burst of them (a session manager's SIGTERM and SIGHUP at logout)
// cannot end the program before its settings are written; only a signal of
// a kind that came long enough ago to have been seen to, which the program
// still has not ended on, takes its default action: the program is stuck.
int g_pipe[2] = {-1, -1};
// When each kind of stop signal first came, in milliseconds of the monotonic
// clock plus one; 0 while it has not. A signal may be handled on any thread
// (the masks below hold for one thread only), so these are lock-free atomics,
// which a handler may use.
std::atomic<long long> g_firstCame[std::size(kStopSignals)] = {};
static_assert(std::atomic<long long>::is_always_lock_free);

void Restore(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

long long NowMs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

extern "C" void OnStopSignal(int signal)
{
    const int saved = errno;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (kStopSignals[i] != signal)
            continue;
        const long long now = NowMs() + 1;
        long long first = 0;
        if (!g_firstCame[i].compare_exchange_strong(first, now) && now - first >= kStuckAfterMs) {
            // Blocked while the handler runs: the default action ends the
            // program as soon as the handler returns.
            Restore(signal);
            ::raise(signal);
        }
    }
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void InstallStopSignals(std::function<void()> stop)
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [stop = std::move(stop)] {
        unsigned char buffer[64];
        while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        stop();
    });

    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        struct sigaction old {};
        // A signal the program was started with ignored (SIGHUP under
        // nohup) stays ignored.
        if (::sigaction(kStopSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        // The other stop signals wait while the handler runs on this thread.
        sigemptyset(&action.sa_mask);
        for (const int other : kStopSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        ::sigaction(kStopSignals[i], &action, nullptr);
    }
}

bool StopSignalCame()
{
    for (const auto &came : g_firstCame) {
        if (came.load() != 0)
            return true;
    }
    return false;
}

void OnSessionSave(QGuiApplication &app, std::function<void()> save)
{
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [save = std::move(save)](QSessionManager &) { save(); });
}

} // namespace venmora
