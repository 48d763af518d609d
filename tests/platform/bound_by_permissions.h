// Checks that need a user whom file permissions bind. The tests run as root
// here, and a folder of mode 555 still takes new files from root: such
// checks then run in a child process that has given up root for the user
// "nobody" (65534), on paths handed over to that user first, in a folder
// that user can reach (TempDir(TempDirFor::kOtherUsers), test_temp_dir.h).
// Run as anyone else, the child keeps its user.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace venmora::test {

inline constexpr uid_t kNobody = 65534;

// The user the checks run as: "nobody" when the tests run as root.
inline uid_t BoundUser() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

// Hands `owned` over to that user, then runs `body` in a child process as
// that user. The result is the child's failure text, empty when its checks
// passed.
inline std::string RunBoundByPermissions(const std::vector<std::string>& owned,
                                         const std::function<std::string()>& body) {
  const bool root = ::geteuid() == 0;
  for (const std::string& path : owned) {
    if (root && ::lchown(path.c_str(), kNobody, kNobody) != 0) return "cannot hand " + path + " over";
  }
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "no child";
  if (pid == 0) {
    ::close(fds[0]);
    std::string failure;
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      failure = "cannot give up root";
    } else {
      try {
        failure = body();
      } catch (const std::exception& e) {
        failure = std::string("exception: ") + e.what();
      }
    }
    const std::string report = failure.empty() ? "ok" : failure;
    (void)!::write(fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[1024];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (report.empty()) return "the child ended without a report";
  return report == "ok" ? std::string() : report;
}

}  // namespace venmora::test
