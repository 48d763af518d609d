#include "platform/settings_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace venmora {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_handlerMutex;
SettingsFaultHandler g_faultHandler;
SettingsWaitHandler g_waitHandler;

}  // namespace

struct SettingsAction::State {
  // What is left of the action's wait for another program.
  Clock::duration left = kLockWait;
  // A fault of the action has been told.
  bool told = false;
};

namespace {

// The action in course on this thread.
thread_local std::shared_ptr<SettingsAction::State> t_action;

void Tell(SettingsFault fault) {
  // The action in course tells its first fault only; one outside of any
  // action is an action of its own.
  if (t_action) {
    if (t_action->told) return;
    t_action->told = true;
  }
  SettingsFaultHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    handler = g_faultHandler;
  }
  const int saved = errno;
  if (handler) handler(fault);
  errno = saved;
}

// Runs `op` with the wait that is left to the action in course (all of it
// outside of any), showing why it waits while it does, and takes from the
// action what it spent; a wait that ran out leaves none.
template <typename Op>
auto WithWait(const std::string& path, Op&& op) {
  SettingsWaitHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    handler = g_waitHandler;
  }
  const std::shared_ptr<SettingsAction::State> action =
      t_action ? t_action : std::make_shared<SettingsAction::State>();
  bool waited = false;
  LockWait wait;
  const Clock::time_point began = Clock::now();
  wait.until = began + action->left;
  if (handler) {
    wait.meanwhile = [&] {
      waited = true;
      return handler(path, true);
    };
  }
  // However the read or change ends.
  const auto finish = [&] {
    action->left -= std::min(action->left, Clock::now() - began);
    if (waited) handler(path, false);
  };
  struct Finally {
    ~Finally() { f(); }
    const decltype(finish)& f;
  } end{finish};
  return op(wait, *action);
}

SettingsFault FaultOf(const IniWriteError& e) {
  using Reason = IniWriteError::Reason;
  using Kind = SettingsFault::Kind;
  SettingsFault fault;
  fault.write = true;
  fault.file = e.path();
  fault.why = e.why();
  fault.cause = e.failure().cause;
  switch (e.reason()) {
    case Reason::UnreadInRun: fault.kind = Kind::UnreadAtStart; return fault;
    case Reason::Held: fault.kind = Kind::Held; return fault;
    case Reason::TooLarge: fault.kind = Kind::TooLarge; return fault;
    case Reason::NotRead: fault.kind = Kind::NotRead; return fault;
    case Reason::Write: break;
  }
  const int cause = e.failure().cause;
  if (!e.failure().copyFolder.empty()) {
    fault.kind = Kind::NoCopy;
    fault.where = e.failure().copyFolder;
  } else if (cause == ENOSPC || cause == EDQUOT) {
    fault.kind = Kind::NoRoom;
  } else if (cause == EACCES || cause == EPERM || cause == EROFS) {
    struct stat st {};
    fault.kind = ::stat(e.path().c_str(), &st) == 0 ? Kind::ReadOnly : Kind::NoNewFile;
  } else {
    fault.kind = Kind::Failed;
    fault.why = std::strerror(cause ? cause : EIO);
  }
  return fault;
}

}  // namespace

void SetSettingsFaultHandler(SettingsFaultHandler handler) {
  std::lock_guard<std::mutex> lock(g_handlerMutex);
  g_faultHandler = std::move(handler);
}

void SetSettingsWaitHandler(SettingsWaitHandler handler) {
  std::lock_guard<std::mutex> lock(g_handlerMutex);
  g_waitHandler = std::move(handler);
}

SettingsAction::SettingsAction() : SettingsAction(nullptr) {}

SettingsAction::SettingsAction(std::shared_ptr<State> state) : outer_(t_action) {
  // One made inside another joins it.
  if (outer_) {
    state_ = outer_;
    return;
  }
  state_ = state ? std::move(state) : std::make_shared<State>();
  t_action = state_;
}

SettingsAction::~SettingsAction() { t_action = outer_; }

std::optional<IniDocument> ReadSettings(const std::string& path) {
  IniDocument doc;
  std::string why;
  const IniRead read = WithWait(path, [&](const LockWait& wait, SettingsAction::State& action) {
    const IniRead r = ReadIniFile(path, wait, doc, &why);
    if (r == IniRead::Held) action.left = {};
    return r;
  });
  SettingsFault fault;
  fault.file = path;
  fault.why = why;
  switch (read) {
    case IniRead::Read:
    case IniRead::Missing:
      return doc;
    case IniRead::Held:
      fault.kind = SettingsFault::Kind::Held;
      break;
    case IniRead::TooLarge:
      fault.kind = SettingsFault::Kind::TooLarge;
      break;
    case IniRead::Unreadable:
      // The start told why already.
      if (IniFile::UnreadInRun(path)) return std::nullopt;
      fault.kind = SettingsFault::Kind::NotRead;
      break;
  }
  Tell(fault);
  return std::nullopt;
}

bool ChangeSettings(const std::string& path, const std::function<bool(IniDocument&)>& change) {
  std::optional<SettingsFault> fault;
  WithWait(path, [&](const LockWait& wait, SettingsAction::State& action) {
    try {
      ChangeIniFile(path, change, wait);
    } catch (const IniWriteError& e) {
      fault = FaultOf(e);
      if (fault->kind == SettingsFault::Kind::Held) action.left = {};
    }
    return 0;
  });
  // Told once the file's lock is given back: the user may take a while to
  // read it, and a box lets other work of the program run meanwhile.
  if (fault) Tell(*fault);
  return !fault;
}

IniRead ReadSettingsForRun(const std::string& path, std::string* why) {
  std::string reason;
  const IniRead read = WithWait(path, [&](const LockWait& wait, SettingsAction::State&) {
    return IniFile::ReadForRun(path, wait.meanwhile, &reason);
  });
  if (why) *why = reason;
  if (read == IniRead::Held || read == IniRead::Unreadable) {
    SettingsFault fault;
    fault.kind = read == IniRead::Held ? SettingsFault::Kind::Held : SettingsFault::Kind::NotRead;
    fault.atStart = true;
    fault.file = path;
    fault.why = reason;
    Tell(fault);
  }
  return read;
}

}  // namespace venmora
