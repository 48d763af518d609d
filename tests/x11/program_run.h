// The real program (venmora, beside the test program) as a child process
// with an environment and limits of the test's choosing, and what its run
// cost.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace xtest {

// How long the tests wait for what must come (a window, its frame, the
// focus, the program's end): long enough for a machine busy with parallel
// builds. A test that passes goes on as soon as it has come.
inline constexpr int kDeadlineMs = 30000;

// The program file the build places beside the test programs.
std::string ProgramPath();

struct ProgramEnd {
    bool exited = false;   // ended by itself (not killed after the time limit)
    int status = -1;       // exit status when it exited
    long maxRssKb = 0;     // peak resident memory
    double cpuSeconds = 0; // user + system time
};

class Program {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    // Starts the program with the test's environment plus `env` (a value
    // replaces the variable) and, when `addressSpaceBytes` is positive, that
    // limit on its address space.
    explicit Program(const Environment &env, long long addressSpaceBytes = 0);
    // The same for the program file at `path` (empty: the one beside the
    // test programs) with `arguments`.
    Program(const Environment &env, const std::string &path, const std::vector<std::string> &arguments,
            long long addressSpaceBytes = 0);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    pid_t Pid() const { return pid_; }
    // Waits until the program ends, at most `timeoutMs`; kills it after that.
    ProgramEnd Wait(int timeoutMs);

private:
    pid_t pid_ = -1;
};

} // namespace xtest
