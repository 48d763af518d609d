/*
 * Starts a program with fork and execve and sees that it is reaped, so a test leaves no process
 * behind. The constructor returns while the child runs. Wait then collects its exit status and
 * resource usage, or the destructor kills it if Wait was not called. Both go by pid_, which is
 * positive only while a child is still to be reaped.
 */
#include "program_run.h"

#include "platform/child_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string_view>
#include <thread>

namespace xtest {

std::string ProgramPath()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "venmora";
    std::string self(buf, static_cast<std::size_t>(n));
    // "/b/t/run" gives "/b/t/venmora"; without a slash, npos + 1 wraps to 0 and the bare name is
    // left.
    return self.substr(0, self.rfind('/') + 1) + "venmora";
}

Program::Program(const Environment &env, long long addressSpaceBytes) : Program(env, {}, {}, addressSpaceBytes) {}

Program::Program(const Environment &env, const std::string &path, const std::vector<std::string> &arguments,
                 long long addressSpaceBytes)
{
    // Everything the child needs is made before the fork.
    std::vector<std::string> envText;
    for (char **e = environ; *e; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        // The "=" belongs to the comparison: LANG must not drop an inherited LANGUAGE=.
        for (const auto &[name, value] : env)
            replaced = replaced || entry.substr(0, name.size() + 1) == name + "=";
        if (!replaced)
            envText.emplace_back(entry);
    }
    for (const auto &[name, value] : env)
        envText.push_back(name + "=" + value);
    // These pointers reach into envText, which must not change from here on.
    std::vector<char *> envp;
    for (std::string &e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText{path.empty() ? ProgramPath() : path};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    // The parent leaves here, also when fork fails: pid_ is then -1, and Wait and the destructor
    // do nothing.
    if (pid_ != 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The stop signals a test sends reach the program's own handling,
    // whatever the test was started with.
    venmora::test::DefaultSignalActions();
    if (addressSpaceBytes > 0) {
        const rlimit limit{static_cast<rlim_t>(addressSpaceBytes), static_cast<rlim_t>(addressSpaceBytes)};
        setrlimit(RLIMIT_AS, &limit);
    }
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    // Descriptor 2 stays open, so the program's error output still reaches the test's.
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
    execve(argv[0], argv.data(), envp.data());
    // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
}

Program::~Program()
{
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

ProgramEnd Program::Wait(int timeoutMs)
{
    ProgramEnd end;
    if (pid_ <= 0)
        return end;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = wait4(pid_, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Out of time: the kill is followed by a blocking wait, and `exited` stays false.
    if (done == 0) {
        kill(pid_, SIGKILL);
        done = wait4(pid_, &status, 0, &usage);
    } else {
        end.exited = WIFEXITED(status);
        end.status = end.exited ? WEXITSTATUS(status) : -1;
    }
    // The pid may be reused once reaped, so the destructor must not signal it.
    pid_ = -1;
    end.maxRssKb = usage.ru_maxrss;
    end.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return end;
}

} // namespace xtest
