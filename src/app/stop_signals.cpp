#include "app/stop_signals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <iterator>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace venmora {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler hands the signal to the event loop, a byte into a pipe which
// the loop watches, and gives the stop signals their default action back
// at once: a second signal must end a program whose event loop never comes
// round to the first (sigaction may be called in a handler).
int g_pipe[2] = {-1, -1};
// The signals that got the handler; one the program was started with
// ignored keeps being ignored.
volatile sig_atomic_t g_installed[std::size(kStopSignals)] = {};

void Restore(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

extern "C" void OnStopSignal(int signal)
{
    const int saved = errno;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        if (g_installed[i])
            Restore(kStopSignals[i]);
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
        if (::sigaction(kStopSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        g_installed[i] = 1;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        // The other stop signals wait while the handler runs, so that none
        // finds the handler half way through putting the defaults back.
        sigemptyset(&action.sa_mask);
        for (const int other : kStopSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        ::sigaction(kStopSignals[i], &action, nullptr);
    }
}

void OnSessionSave(QGuiApplication &app, std::function<void()> save)
{
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [save = std::move(save)](QSessionManager &) { save(); });
}

} // namespace venmora
