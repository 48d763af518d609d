// Checks that need a folder refusing new files (mode 555) while the tests
// run as root: root's capabilities let it past every mode, and without them
// root is bound like the owner of the files it made. Giving them up rather
// than root itself keeps every folder the tests made reachable, wherever the
// temporary folder lies: a clone inside a folder only root can enter, with
// TMPDIR inside it too, is out of another user's reach, and so would be
// every folder of the test. The program a test starts bound runs from the
// build folder, which must then be root's own or open to others. Run as
// anyone else, nothing changes.
#pragma once

#include "child_report.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

namespace venmora::test {

// The capabilities that override file modes and ownership.
inline constexpr int kModeOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

namespace detail {

struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
};

inline bool Get(Capabilities& caps) { return ::syscall(SYS_capget, &caps.header, caps.data) == 0; }
inline bool Set(Capabilities& caps) { return ::syscall(SYS_capset, &caps.header, caps.data) == 0; }

inline void Clear(std::uint32_t& set, int cap) { set &= ~(std::uint32_t{1} << (cap % 32)); }

}  // namespace detail

// While it lives, file modes bind the thread that made it (and the
// processes it forks): the overrides leave its effective set, and come back
// when it goes.
class FileModesBind {
 public:
  FileModesBind() {
    if (::geteuid() != 0 || !detail::Get(saved_)) return;
    detail::Capabilities bound = saved_;
    for (const int cap : kModeOverrides) detail::Clear(bound.data[cap / 32].effective, cap);
    active_ = detail::Set(bound);
  }
  ~FileModesBind() {
    if (active_) detail::Set(saved_);
  }
  FileModesBind(const FileModesBind&) = delete;
  FileModesBind& operator=(const FileModesBind&) = delete;

 private:
  detail::Capabilities saved_;
  bool active_ = false;
};

// For a child about to become another program: gives the overrides up for
// good, from the bounding set too, so that the program it runs (root's
// programs get every capability the bounding set holds) has none of them.
// False when they could not be given up.
inline bool DropFileModeOverridesForGood() {
  if (::geteuid() != 0) return true;
  for (const int cap : kModeOverrides) {
    if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  }
  detail::Capabilities caps;
  if (!detail::Get(caps)) return false;
  for (const int cap : kModeOverrides) {
    detail::Clear(caps.data[cap / 32].effective, cap);
    detail::Clear(caps.data[cap / 32].permitted, cap);
    detail::Clear(caps.data[cap / 32].inheritable, cap);
  }
  return detail::Set(caps);
}

// Makes `folder` refuse new files (mode 555), and tells whether it does for
// the calling thread: false where a file can still be made in it (the
// thread is not bound by file modes), and a check of the refusal would show
// nothing.
inline bool RefuseNewFiles(const std::string& folder) {
  if (::chmod(folder.c_str(), 0555) != 0) return false;
  const std::string probe = folder + "/probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  ::close(fd);
  ::unlink(probe.c_str());
  return false;
}

// Runs `body` in a child process bound by file modes, for checks that
// change what the process holds (its environment, its limits, its signal
// handling). The result is the child's failure text, empty when its checks
// passed.
inline std::string RunBoundByFileModes(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no child";
  if (pid == 0) {
    ::close(fds[0]);
    const FileModesBind bound;
    ReportFromChild(fds[1], body);
  }
  ::close(fds[1]);
  const std::string report = ReadChildReport(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (report.empty()) return "the child ended without a report";
  return report == "ok" ? std::string() : report;
}

}  // namespace venmora::test
