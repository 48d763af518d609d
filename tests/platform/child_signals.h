// A test may itself be started with signals ignored or blocked: a script's
// background job has SIGINT and SIGQUIT ignored, nohup ignores SIGHUP, and
// some runners ignore SIGPIPE. A child keeps them so across fork and exec,
// and the program keeps a stop signal it was started with ignored. A child
// whose checks rely on what a signal does (the program stopped by SIGINT, a
// child that installs the program's own handling) starts from the defaults.
#pragma once

#include <signal.h>

#include <initializer_list>

namespace venmora::test {

// The signals `which` back at their default action and unblocked on this
// thread; every signal when none is named. Safe between fork and exec.
inline void DefaultSignalActions(std::initializer_list<int> which = {}) {
  struct sigaction dflt {};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  const auto reset = [&](int s) {
    ::sigaction(s, &dflt, nullptr);
    sigaddset(&unblocked, s);
  };
  if (which.size() == 0) {
    for (int s = 1; s < NSIG; ++s)
      if (s != SIGKILL && s != SIGSTOP) reset(s);
  }
  for (const int s : which) reset(s);
  ::pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
}

}  // namespace venmora::test
