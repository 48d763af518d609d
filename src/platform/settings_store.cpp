#include "platform/settings_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <set>
#include <sys/stat.h>

namespace venmora {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_handlerMutex;
SettingsFaultHandler g_faultHandler;
SettingsWaitHandler g_waitHandler;

// What this run knows of its settings file.
struct Run {
  std::mutex mutex;
  // The file the start of the run read, and what it read, with what the
  // run's own changes made of it since.
  std::string path;
  std::optional<IniDocument> doc;
  // The files the start of the run could not read.
  std::set<std::string> unread;
  // The files a change of which could take no lock, which the user heard.
  std::set<std::string> toldUnlocked;
};

Run& TheRun() {
  static Run run;
  return run;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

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
  if (t_action && fault.kind != SettingsFault::Kind::Unlocked) {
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
// action what it spent; a wait that ran out leaves none. `givenUp` tells
// whether the wait was given up before its time.
template <typename Op>
auto WithWait(const std::string& path, bool& givenUp, Op&& op) {
  SettingsWaitHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    handler = g_waitHandler;
  }
  const std::shared_ptr<SettingsAction::State> action =
      t_action ? t_action : std::make_shared<SettingsAction::State>();
  bool waited = false;
  givenUp = false;
  LockWait wait;
  const Clock::time_point began = Clock::now();
  wait.until = began + action->left;
  if (handler) {
    wait.meanwhile = [&] {
      waited = true;
      if (handler(path, true)) return true;
      givenUp = true;
      return false;
    };
  }
  // However the read or change ends.
  const auto finish = [&] {
    action->left -= std::min(action->left, Clock::now() - began);
    // The program is to end: every later wait of the action is given up
    // too.
    if (givenUp) action->left = {};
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

bool SettingsUnreadInRun(const std::string& path) {
  Run& run = TheRun();
  std::lock_guard<std::mutex> lock(run.mutex);
  return run.unread.count(path) != 0;
}

std::optional<IniDocument> ReadSettings(const std::string& path) {
  // The start told why already.
  if (SettingsUnreadInRun(path)) return std::nullopt;
  IniDocument doc;
  std::string why;
  bool givenUp = false;
  const IniRead read = WithWait(path, givenUp, [&](const LockWait& wait, SettingsAction::State& action) {
    const IniRead r = ReadIniFile(path, wait, doc, &why);
    if (r == IniRead::Held) action.left = {};
    return r;
  });
  SettingsFault fault;
  fault.file = path;
  fault.why = why;
  fault.givenUp = givenUp;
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
      fault.kind = SettingsFault::Kind::NotRead;
      break;
  }
  Tell(fault);
  return std::nullopt;
}

bool ChangeSettings(const std::string& path, const std::function<bool(IniDocument&)>& change) {
  SettingsFault fault;
  fault.write = true;
  fault.file = path;
  // What the run could not read at its start, it does not write.
  if (SettingsUnreadInRun(path)) {
    fault.kind = SettingsFault::Kind::UnreadAtStart;
    Tell(fault);
    return false;
  }
  std::optional<IniDocument> after;
  bool failed = false;
  int unlocked = 0;
  WithWait(path, fault.givenUp, [&](const LockWait& wait, SettingsAction::State& action) {
    // Every failure is told, whatever it is: none may pass unheard.
    try {
      ChangeIniFile(
          path,
          [&](IniDocument& doc) {
            const bool write = change(doc);
            after = doc;
            return write;
          },
          wait, &unlocked);
      return 0;
    } catch (const IniWriteError& e) {
      const bool givenUp = fault.givenUp;
      fault = FaultOf(e);
      fault.givenUp = givenUp;
    } catch (const std::bad_alloc&) {
      fault.why = std::strerror(ENOMEM);
    } catch (const std::exception& e) {
      fault.why = e.what();
    } catch (...) {
      fault.why = std::strerror(EIO);
    }
    failed = true;
    if (fault.kind == SettingsFault::Kind::Held) action.left = {};
    return 0;
  });
  bool tellUnlocked = false;
  {
    // The start's readers take what the change left in the file.
    Run& run = TheRun();
    std::lock_guard<std::mutex> lock(run.mutex);
    if (!failed && run.path == path) run.doc = std::move(after);
    tellUnlocked = !failed && unlocked != 0 && run.toldUnlocked.insert(path).second;
  }
  if (tellUnlocked) {
    SettingsFault notice;
    notice.kind = SettingsFault::Kind::Unlocked;
    notice.write = true;
    notice.file = path;
    notice.cause = unlocked;
    notice.why = std::strerror(unlocked);
    Tell(notice);
  }
  if (!failed) return true;
  fault.existed = Exists(path);
  // Told once the file's lock is given back: the user may take a while to
  // read it, and a box lets other work of the program run meanwhile.
  Tell(fault);
  return false;
}

IniRead ReadSettingsForRun(const std::string& path, std::string* why) {
  Run& run = TheRun();
  {
    std::lock_guard<std::mutex> lock(run.mutex);
    run.unread.erase(path);
    run.path = path;
    run.doc.reset();
  }
  IniDocument doc;
  std::string reason;
  bool givenUp = false;
  const IniRead read = WithWait(path, givenUp, [&](const LockWait& wait, SettingsAction::State&) {
    return ReadIniFile(path, wait, doc, &reason);
  });
  if (why) *why = reason;
  if (read == IniRead::Read || read == IniRead::Missing) {
    std::lock_guard<std::mutex> lock(run.mutex);
    run.doc = std::move(doc);
    return read;
  }
  {
    std::lock_guard<std::mutex> lock(run.mutex);
    run.unread.insert(path);
  }
  SettingsFault fault;
  fault.kind = read == IniRead::Held       ? SettingsFault::Kind::Held
               : read == IniRead::TooLarge ? SettingsFault::Kind::TooLarge
                                           : SettingsFault::Kind::NotRead;
  fault.atStart = true;
  fault.givenUp = givenUp;
  fault.file = path;
  fault.why = reason;
  if (struct stat st {}; read == IniRead::TooLarge && ::stat(path.c_str(), &st) == 0) {
    fault.size = static_cast<unsigned long long>(st.st_size);
  }
  Tell(fault);
  return read;
}

std::optional<IniDocument> SettingsReadAtStart(const std::string& path) {
  {
    Run& run = TheRun();
    std::lock_guard<std::mutex> lock(run.mutex);
    if (run.unread.count(path)) return std::nullopt;
    if (run.path == path && run.doc) return *run.doc;
  }
  return ReadSettings(path);
}

}  // namespace venmora
