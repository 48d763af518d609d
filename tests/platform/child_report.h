// Checks run in a child process of the test, which tells the test through
// a pipe whether they passed ("ok") or what failed.
#pragma once

#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

namespace venmora::test {

// In the child: runs `body`, whose result is its failure text (empty when
// its checks passed; an exception counts as a failure), writes "ok" or that
// text to `fd`, and ends the child.
[[noreturn]] inline void ReportFromChild(int fd, const std::function<std::string()>& body) {
  std::string failure;
  try {
    failure = body();
  } catch (const std::exception& e) {
    failure = std::string("exception: ") + e.what();
  }
  const std::string report = failure.empty() ? "ok" : failure;
  (void)!::write(fd, report.data(), report.size());
  ::_exit(0);
}

// In the test: what the child wrote to its end of the pipe, read from `fd`
// until the child closed it (empty when it ended without a word); `fd` is
// closed.
inline std::string ReadChildReport(int fd) {
  std::string report;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return report;
}

}  // namespace venmora::test
