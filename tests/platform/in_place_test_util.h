// For the tests that stop a writer of a file written in place at chosen
// moments of its write: the writers are child processes of the test, killed
// or stopped while the file changes, and the moments are told by the file's
// head and by the time a whole write takes; and for those where another
// program holds the file's lock.
#pragma once

#include "platform/atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace venmora::test {

// A settings file of `lines` key lines, each carrying `value`.
inline std::string SettingsOf(int lines, const char* value) {
  std::string s = "[History]\n";
  char line[64];
  for (int i = 0; i < lines; ++i) {
    s.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "k%07d=%s\n", i, value)));
  }
  return s;
}

// Runs `write` in a child process of its own; its id, negative when none
// could be started.
inline pid_t Writer(const std::function<void()>& write) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    write();
    ::_exit(0);
  }
  return pid;
}

// Whether the child `pid` has not ended yet (it is left to be waited for).
inline bool HasNotEnded(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Whether the file at `path` still begins with `head`.
inline bool BeginsWith(const std::string& path, std::string_view head) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes(head.size(), '\0');
  const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  return n == static_cast<ssize_t>(head.size()) && bytes == head;
}

// Waits until the file at `path` no longer begins with `head` (its writer
// has begun to change it), the child `pid` has ended, or `deadline` has
// come.
inline void WaitUntilTheWriteBegins(const std::string& path, std::string_view head, pid_t pid,
                                    std::chrono::steady_clock::time_point deadline) {
  while (BeginsWith(path, head) && HasNotEnded(pid) && std::chrono::steady_clock::now() < deadline) {
  }
}

// How long a whole write in place of `next` over `old` takes here, the file
// at `path` left holding `old`; nothing when either write failed.
inline std::optional<std::chrono::steady_clock::duration> TimeOfAWholeWrite(const std::string& path,
                                                                            const std::string& next,
                                                                            const std::string& old) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!WriteFileAtomically(path, next) || !WriteFileAtomically(path, old)) return std::nullopt;
  return (std::chrono::steady_clock::now() - t0) / 2;
}

// Kills (kill -9) the writer `pid` of the file at `path`, which begins with
// `head` before the write, at the moment that round `round` of `rounds`
// stands for, and waits for its end: an even round at its share of `whole`,
// the time a whole write takes; an odd one just after the file has begun to
// change (or the writer is through), a few hundred microseconds later at
// most, in the midst of the write itself.
inline void KillAtItsMoment(pid_t pid, int round, int rounds, std::chrono::steady_clock::duration whole,
                            const std::string& path, std::string_view head) {
  if (round % 2 == 0) {
    std::this_thread::sleep_for(whole * round / rounds);
  } else {
    WaitUntilTheWriteBegins(path, head, pid, std::chrono::steady_clock::now() + 4 * whole + std::chrono::seconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(25 * round));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// Whether another process holds the lock of the file at `path` that a write
// in place takes (flock, exclusive): a shared one cannot be had now.
inline bool HeldByAnother(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// Another program holding the lock of the file at `path`, as `flock FILE
// sleep 600` does: a child process of the test that opens the file, takes
// its exclusive lock and keeps it until Release (or the holder's end).
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
      (void)!::write(ready[1], &held, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = '0';
    if (pid_ > 0 && ::read(ready[0], &held, 1) != 1) held = '0';
    ::close(ready[0]);
    held_ = held == '1';
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // The lock is taken.
  bool Held() const { return held_ && pid_ > 0; }
  // The holder ends, and its lock with it.
  void Release() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

}  // namespace venmora::test
