// Checks that need a process whom file modes bind, run as root: root's
// capabilities let it past every mode (a folder of mode 555 still takes its
// new files), and without them root is bound like the owner of the files
// it made. Giving them up rather than root itself keeps every folder of the
// test reachable, wherever the temporary folder lies. Run as anyone else,
// nothing changes.
#pragma once

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace venmora::test {

// The capabilities that override file modes and ownership.
inline constexpr int kModeOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

namespace detail {

struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
};

inline bool Get(Capabilities &caps) { return ::syscall(SYS_capget, &caps.header, caps.data) == 0; }
inline bool Set(Capabilities &caps) { return ::syscall(SYS_capset, &caps.header, caps.data) == 0; }

inline void Clear(std::uint32_t &set, int cap) { set &= ~(std::uint32_t{1} << (cap % 32)); }

} // namespace detail

// While it lives, file modes bind the thread that made it (and the
// processes it forks): the overrides leave its effective set, and come back
// when it goes.
class FileModesBind {
 public:
  FileModesBind()
  {
    if (::geteuid() != 0 || !detail::Get(saved_))
      return;
    detail::Capabilities bound = saved_;
    for (const int cap : kModeOverrides)
      detail::Clear(bound.data[cap / 32].effective, cap);
    active_ = detail::Set(bound);
  }
  ~FileModesBind()
  {
    if (active_)
      detail::Set(saved_);
  }
  FileModesBind(const FileModesBind &) = delete;
  FileModesBind &operator=(const FileModesBind &) = delete;

 private:
  detail::Capabilities saved_;
  bool active_ = false;
};

// For a child about to become another program: gives the overrides up for
// good, from the bounding set too, so that the program it runs (root's
// programs get every capability the bounding set holds) has none of them.
// False when they could not be given up.
inline bool DropFileModeOverridesForGood()
{
  if (::geteuid() != 0)
    return true;
  for (const int cap : kModeOverrides)
    if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0)
      return false;
  detail::Capabilities caps;
  if (!detail::Get(caps))
    return false;
  for (const int cap : kModeOverrides) {
    detail::Clear(caps.data[cap / 32].effective, cap);
    detail::Clear(caps.data[cap / 32].permitted, cap);
    detail::Clear(caps.data[cap / 32].inheritable, cap);
  }
  return detail::Set(caps);
}

} // namespace venmora::test
