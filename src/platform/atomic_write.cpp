#include "platform/atomic_write.h"

#include "platform/file_open.h"
#include "platform/write_journal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace venmora {

namespace {

void SetError(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a write must replace: the end of a chain of symbolic links, so
// that renaming over it does not turn the link into a plain file. A link
// that points at nothing yet leads to the file the write creates, where the
// user meant the file to be. False for a chain that does not end (a loop).
bool ResolveTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return true;
    link.resize(static_cast<std::size_t>(n));
    if (link.empty()) return true;
    // A relative target is relative to the folder that holds the link.
    target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

constexpr std::string_view kTempPrefix = ".venmora-";
constexpr std::string_view kTempSuffix = ".tmp";

// The writer's process id in a temporary file's name
// ".venmora-<pid>-<n>.tmp", or 0 when the name is not one.
pid_t TemporaryFileOwner(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return 0;
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  const auto dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 9 || dash + 1 == name.size()) return 0;
  pid_t pid = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return 0;
    if (i < dash) pid = pid * 10 + (c - '0');
  }
  return pid;
}

// How long a temporary file stays untouched before it counts as left
// behind. No write lasts this long; the age is what guards a writer on
// another host sharing the folder, whose process id means nothing here.
constexpr time_t kOrphanAgeSeconds = 10 * 60;

// A writer killed between creating its temporary file and renaming it
// leaves the file behind; the next write in the same folder removes those
// whose process no longer runs and that have not changed for a while.
void RemoveOrphanedTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = TemporaryFileOwner(entry->d_name);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // EPERM: it runs
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || now - st.st_mtime < kOrphanAgeSeconds) {
      continue;
    }
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

unsigned long NextSuffix() {
  static std::atomic<unsigned long> counter{0};
  static const unsigned long seed = std::random_device{}();
  return seed + counter++;
}

bool WriteAll(int fd, std::string_view bytes, off_t at = -1) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = at < 0 ? ::write(fd, p, left) : ::pwrite(fd, p, left, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
    if (at >= 0) at += n;
  }
  return true;
}

// The largest file written in place, before and after: both contents are
// held in memory and kept in the journal.
constexpr std::size_t kMaxInPlaceBytes = std::size_t{64} << 20;

bool ReadAllAt(int fd, std::string& bytes, std::size_t size) {
  bytes.assign(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The whole content of the regular file `fd`, when it is one of a size
// written in place.
bool ReadWhole(int fd, std::string& bytes) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= kMaxInPlaceBytes &&
         ReadAllAt(fd, bytes, static_cast<std::size_t>(st.st_size));
}

// Puts `bytes` in the file `fd` as its whole content, on disk.
bool Overwrite(int fd, std::string_view bytes) {
  return WriteAll(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

std::mutex g_noticeMutex;
InPlaceNoticeHandler g_noticeHandler;

// Notices held back on this thread (InPlaceNoticesHeld), and how many hold
// them.
thread_local int t_noticesHeld = 0;
thread_local std::vector<InPlaceNotice> t_heldNotices;

void TellNow(const std::vector<InPlaceNotice>& notices) {
  InPlaceNoticeHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_noticeMutex);
    handler = g_noticeHandler;
  }
  const int saved = errno;
  for (const InPlaceNotice& notice : notices) {
    if (handler) handler(notice);
  }
  errno = saved;
}

// What one write or read has to tell, told once it holds no lock.
class Notices {
 public:
  void Add(InPlaceNotice notice) { list_.push_back(std::move(notice)); }
  void Tell() {
    if (t_noticesHeld > 0) {
      t_heldNotices.insert(t_heldNotices.end(), list_.begin(), list_.end());
      list_.clear();
      return;
    }
    TellNow(list_);
    list_.clear();
  }

 private:
  std::vector<InPlaceNotice> list_;
};

enum class Locked {
  Yes,
  // Another program held it for the whole wait (errno EWOULDBLOCK).
  Held,
  // The file system keeps no such locks (errno says how it refused).
  Unsupported,
};

// Takes the flock `how` on `fd`, waiting until `wait` ends at most.
Locked Lock(int fd, int how, const LockWait& wait) {
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (::flock(fd, how | LOCK_NB) == 0) return Locked::Yes;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Locked::Unsupported;
    if (std::chrono::steady_clock::now() >= wait.until || (wait.meanwhile && !wait.meanwhile())) {
      errno = EWOULDBLOCK;
      return Locked::Held;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

// Whether `fd` is still the file at `path`: a lock taken on a file renamed
// over since locks nothing that others see.
bool StillThere(int fd, const std::string& path) {
  struct stat opened {}, now {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &now) == 0 && opened.st_dev == now.st_dev &&
         opened.st_ino == now.st_ino;
}

// The file `target` opened with `flags` and locked with `how`: every write
// in place takes it exclusively, over its journal, its writing and the
// journal's removal, so that two programs never write the file at once and
// none settles the journal of a write still running; a reader shares it.
// The lock goes with the descriptor.
class FileLock {
 public:
  FileLock(const std::string& target, int flags, int how, const LockWait& wait) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      fd_ = (flags & O_ACCMODE) == O_RDONLY ? OpenRegularFileForReading(target)
                                             : ::open(target.c_str(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) return;
      // A file system without such locks is written unlocked: the change
      // lock (ChangeLock) tells the user of it.
      if (Lock(fd_, how, wait) == Locked::Held) {
        held_ = true;
        break;
      }
      if (StillThere(fd_, target)) return;
      ::close(fd_);
      fd_ = -1;
    }
    const int err = errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    errno = err ? err : EAGAIN;
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  int fd() const { return fd_; }
  // Another program held the file for the whole wait.
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Whether a journal of `target` may be there: an emptied one, which a folder
// that could not lose it keeps, is none.
bool AnyJournalFor(const std::string& target) {
  for (const std::string& journal : JournalPathsFor(target)) {
    struct stat st {};
    if (::lstat(journal.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0)) return true;
  }
  return false;
}

// Settles the journals of writes in place of `target` that were cut short,
// with the file's lock held (`fd` the file, read and written; -1 when it is
// gone). A file that holds the new content whole or the old content is
// left so; one that holds what the write left half way gets its old content
// back; one changed in any other way, or gone, keeps what it holds, and the
// old content goes to a file of its own, which the user hears of. Each
// journal settled is done with for good (DoneWithJournal): a journal left
// behind would be settled again by every later look, and a change the
// program itself made since taken for someone else's. What is no journal of
// this file whole is left as found. False while a journal of it remains;
// `cause` is then why (an errno value).
bool SettleJournals(const std::string& target, int fd, Notices& notices, int& cause) {
  bool settled = true;
  const auto fail = [&] {
    if (settled) cause = errno ? errno : EBUSY;
    settled = false;
  };
  for (const std::string& path : JournalPathsFor(target)) {
    struct stat st {};
    WriteJournal kept;
    if (::lstat(path.c_str(), &st) != 0 || !ReadJournal(path, kept) || kept.target != target) continue;
    std::string now;
    const bool readable = fd >= 0 && ReadWhole(fd, now);
    errno = 0;
    if (readable && (now == kept.next || now == kept.old)) {
      if (!DoneWithJournal(path)) fail();
    } else if (readable && LeftByTheWrite(now, kept.old, kept.next)) {
      if (!Overwrite(fd, kept.old) || !DoneWithJournal(path)) fail();
    } else if (const std::string aside = KeepOldContentAside(target, kept.old, st.st_mtime); aside.empty()) {
      fail();
    } else if (DoneWithJournal(path)) {
      notices.Add({target, aside});
    } else {
      fail();
      // The journal stays, and it keeps the old content itself: a copy
      // beside it would be one more at every later look.
      ::unlink(aside.c_str());
    }
  }
  return settled;
}

enum class Settled { Yes, No, Held };

// What a write in place left unfinished to `target` (links resolved) is
// settled (see SettleJournals), within `wait`.
Settled FinishInPlaceWrite(const std::string& target, Notices& notices, const LockWait& wait) {
  if (!AnyJournalFor(target)) return Settled::Yes;
  const FileLock lock(target, O_RDWR, LOCK_EX, wait);
  if (lock.held()) return Settled::Held;
  if (lock.fd() < 0 && errno != ENOENT) return Settled::No;
  int cause = 0;
  return SettleJournals(target, lock.fd(), notices, cause) ? Settled::Yes : Settled::No;
}

// Writes `bytes` over the file itself, for a folder that takes no new file
// while the file in it may be written. No rename can make this atomic, so
// the file is locked against other writers, and its old and new content
// are first kept in a journal (write_journal.h) until the write is through:
// a program killed half way leaves a file that the next look gives its old
// content back. Besides, the room for a longer content is taken before a
// byte changes (a full disk refuses the write instead of cutting it short),
// and a write that fails half way puts the old content back. Without a
// journal nothing is written (`copyFolder` then names the folder it was to
// be kept in); nor where another program holds the file for the whole
// `wait` (errno EWOULDBLOCK). False, with errno set, when the file keeps its
// old content.
bool WriteInPlace(const std::string& target, std::string_view bytes, Notices& notices, const LockWait& wait,
                  std::string& copyFolder) {
  const FileLock lock(target, O_RDWR, LOCK_EX, wait);
  const int fd = lock.fd();
  if (fd < 0) {
    if (lock.held()) errno = EWOULDBLOCK;
    return false;
  }
  int err = 0;
  std::string old;
  std::string journal;
  struct stat st {};
  const auto notWritten = [&](int cause) {
    const std::vector<std::string> folders = JournalFolders();
    copyFolder = folders.empty() ? std::string("~/.cache/BRIVANE/Venmora") : folders.front();
    return cause;
  };
  if (int cause = 0; !SettleJournals(target, fd, notices, cause)) {
    // An earlier write's journal still waits: it is not replaced.
    err = notWritten(cause);
  } else if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (!S_ISREG(st.st_mode)) {
    err = EINVAL;
  } else if (static_cast<std::size_t>(st.st_size) > kMaxInPlaceBytes || bytes.size() > kMaxInPlaceBytes) {
    err = EFBIG;
  } else if (!ReadAllAt(fd, old, static_cast<std::size_t>(st.st_size))) {
    err = errno ? errno : EIO;
  } else if (bytes.size() > old.size() &&
             ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(old.size()),
                         static_cast<off_t>(bytes.size() - old.size())) != 0 &&
             errno != EOPNOTSUPP && errno != ENOSYS) {
    err = errno;  // no room: nothing written
  } else if ((journal = KeepJournal(target, old, bytes)).empty()) {
    err = notWritten(errno ? errno : EIO);  // nowhere to keep the old content: nothing written
  } else if (!Overwrite(fd, bytes)) {
    err = errno ? errno : EIO;
    // Put back what was there, as far as the disk lets it be; the journal
    // stays when that fails too.
    if (Overwrite(fd, old)) ::unlink(journal.c_str());
  } else {
    ::unlink(journal.c_str());
  }
  errno = err;
  return err == 0;
}

// Writes `pieces` one after another as the new content of `target` through
// a temporary file in its folder, renamed over it (or, with `replace`
// false, linked to it where no file is); the file keeps `mode`, or gets the
// usual mode of a new file when `mode` is negative. `created` tells whether
// the temporary file could be made at all.
bool WriteThroughTemporary(const std::string& target, std::span<const std::string_view> pieces, int mode,
                           bool replace, bool& created, int& err) {
  const std::string folder = FolderOf(target);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // A short name of its own, so that a long file name cannot make it too long.
    temp = folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(NextSuffix()) + std::string(kTempSuffix);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode < 0 ? 0666 : mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  created = fd >= 0;
  if (fd < 0) {
    err = errno;
    return false;
  }
  if (mode >= 0) ::fchmod(fd, static_cast<mode_t>(mode));

  bool ok = true;
  for (const std::string_view piece : pieces) {
    if (ok && !WriteAll(fd, piece)) {
      ok = false;
      err = errno;
    }
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && (replace ? ::rename(temp.c_str(), target.c_str()) : ::link(temp.c_str(), target.c_str())) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok || !replace) ::unlink(temp.c_str());
  if (!ok) return false;
  // Make the rename itself durable; a failure here loses nothing already
  // written, so it is not reported.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

void SetInPlaceNoticeHandler(InPlaceNoticeHandler handler) {
  std::lock_guard<std::mutex> lock(g_noticeMutex);
  g_noticeHandler = std::move(handler);
}

InPlaceNoticesHeld::InPlaceNoticesHeld() { ++t_noticesHeld; }

InPlaceNoticesHeld::~InPlaceNoticesHeld() {
  if (--t_noticesHeld > 0) return;
  std::vector<InPlaceNotice> held = std::move(t_heldNotices);
  t_heldNotices.clear();
  try {
    TellNow(held);
  } catch (...) {
    // Told as a change ends, also one that failed: a notice that cannot be
    // told is not worth more.
  }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteFileAtomically(path, bytes, error, LockWait(), nullptr);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const LockWait& wait, WriteFailure* failure) {
  WriteFailure unused;
  WriteFailure& failed = failure ? *failure : unused;
  failed = WriteFailure();
  // Whatever the way out, `failed` says why.
  const auto fail = [&](const std::string& what, int err) {
    failed.cause = err;
    SetError(error, what, err);
    errno = err;
    return false;
  };
  if (path.empty()) {
    SetError(error, "empty file name", ENOENT);
    return false;
  }
  std::string target;
  if (!ResolveTarget(path, target)) return fail(path, errno);
  const std::string folder = FolderOf(target);
  RemoveOrphanedTemporaries(folder);
  // A write in place that was cut short is settled first: the content this
  // write replaces is the file's whole old one, and no journal outlives it.
  // One wait for another program's write serves this and the write in
  // place; a file held for all of it is not written.
  Notices notices;
  if (FinishInPlaceWrite(target, notices, wait) == Settled::Held) {
    notices.Tell();
    return fail(target, EWOULDBLOCK);
  }
  notices.Tell();

  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return fail(target, EISDIR);
  // A file that may not be written keeps its content, as it would with a
  // write in place: renaming over it would succeed wherever its folder is
  // writable. A file without any write permission counts as read-only even
  // for a user whom permissions do not bind.
  if (existed && (old.st_mode & 0222) == 0) return fail(target, EACCES);
  if (existed && ::access(target.c_str(), W_OK) != 0) return fail(target, errno == EROFS ? EROFS : EACCES);

  // The temporary file is created with the usual mode of a new file (the
  // process's umask applies); a replaced file then gets its own mode back.
  bool created = false;
  int err = 0;
  const std::string_view pieces[] = {bytes};
  if (WriteThroughTemporary(target, pieces, existed ? static_cast<int>(old.st_mode & 07777) : -1, true, created,
                            err)) {
    return true;
  }
  // A folder that takes no new file for this user, around a file that may
  // be written: the file is written in place rather than not at all.
  if (!created && existed && S_ISREG(old.st_mode) && (err == EACCES || err == EPERM)) {
    const bool written = WriteInPlace(target, bytes, notices, wait, failed.copyFolder);
    err = errno;
    notices.Tell();
    if (written) return true;
  }
  return fail(target, err);
}

bool ReplaceByRename(const std::string& path, std::span<const std::string_view> pieces, unsigned mode,
                     std::string* error) {
  RemoveOrphanedTemporaries(FolderOf(path));
  bool created = false;
  int err = 0;
  if (WriteThroughTemporary(path, pieces, static_cast<int>(mode & 07777), true, created, err)) return true;
  SetError(error, path, err);
  errno = err;
  return false;
}

bool CreateFileWhole(const std::string& path, std::string_view bytes, unsigned mode) {
  RemoveOrphanedTemporaries(FolderOf(path));
  bool created = false;
  int err = 0;
  const std::string_view pieces[] = {bytes};
  if (WriteThroughTemporary(path, pieces, static_cast<int>(mode & 07777), false, created, err)) return true;
  errno = err;
  return false;
}

namespace {

// The change locks this thread holds, by lock file, with how many
// ChangeLock objects share each: a change that calls another of the same
// file (one user action's writes) must not wait for itself.
struct HeldChangeLock {
  int fd = -1;
  int users = 0;
};
thread_local std::vector<std::pair<std::string, HeldChangeLock>> t_changeLocks;

HeldChangeLock* HeldByThisThread(const std::string& key) {
  for (auto& [k, held] : t_changeLocks) {
    if (k == key) return &held;
  }
  return nullptr;
}

// The lock file at `path`, opened (or made, where there is none) for its
// lock alone: never through a link, never anything but a regular file, and
// never blocking on a named pipe put there. -1, errno set, when it can be
// neither.
int OpenLockFile(const std::string& path) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | kFlags, 0644);
  // One the user may not read takes its lock opened for writing; where
  // there is none, the folder's refusal to take it is what counts.
  if (fd < 0 && errno == EACCES) {
    fd = ::open(path.c_str(), O_WRONLY | kFlags);
    if (fd < 0 && errno == ENOENT) errno = EACCES;
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

std::string ChangeLockPath(const std::string& path) {
  std::string target;
  if (!ResolveTarget(path, target)) target = path;
  const auto slash = target.find_last_of('/');
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return FolderOf(target) + "/." + name + ".lock";
}

ChangeLock::ChangeLock(const std::string& path, const LockWait& wait) : key_(ChangeLockPath(path)) {
  if (HeldChangeLock* held = HeldByThisThread(key_)) {
    ++held->users;
    owner_ = true;
    return;
  }
  // The lock file beside the file: it can be made wherever the file can be
  // made or replaced (a folder of mode 311 too, which cannot be opened to
  // take a lock on it), and the file's own replacement by a rename leaves
  // it as it is. Where it cannot be had (a folder that takes no new file
  // holds none yet), the folder's own lock, where the folder can be read.
  int fd = OpenLockFile(key_);
  if (fd < 0) {
    const int cause = errno;
    std::string target;
    if (!ResolveTarget(path, target)) target = path;
    fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      unlocked_ = cause;
      return;
    }
  }
  switch (Lock(fd, LOCK_EX, wait)) {
    case Locked::Yes:
      t_changeLocks.push_back({key_, HeldChangeLock{fd, 1}});
      owner_ = true;
      return;
    case Locked::Held:
      ::close(fd);
      held_ = true;
      errno = EWOULDBLOCK;
      return;
    case Locked::Unsupported:
      unlocked_ = errno ? errno : ENOLCK;
      ::close(fd);
      return;
  }
}

ChangeLock::~ChangeLock() {
  if (!owner_) return;
  for (auto it = t_changeLocks.begin(); it != t_changeLocks.end(); ++it) {
    if (it->first != key_) continue;
    if (--it->second.users == 0) {
      ::close(it->second.fd);
      t_changeLocks.erase(it);
    }
    return;
  }
}

bool RecoverInterruptedWrite(const std::string& path, const LockWait& wait) {
  std::string target;
  if (path.empty() || !ResolveTarget(path, target)) return false;
  Notices notices;
  const Settled settled = FinishInPlaceWrite(target, notices, wait);
  notices.Tell();
  if (settled != Settled::Yes) errno = settled == Settled::Held ? EWOULDBLOCK : EBUSY;
  return settled == Settled::Yes;
}

bool ReadSettledFile(const std::string& path, std::string& bytes, std::size_t maxSize, std::string* error,
                     const LockWait& wait) {
  std::string target;
  if (path.empty() || !ResolveTarget(path, target)) return ReadRegularFile(path, bytes, maxSize, error);
  const auto held = [&] {
    bytes.clear();
    if (error) *error = path + ": held by another program";
    errno = EWOULDBLOCK;
    return false;
  };
  // Settled once: a journal that cannot be settled (or a writer killed once
  // more meanwhile) does not keep the read from happening.
  for (bool first = true;; first = false) {
    {
      const FileLock lock(target, O_RDONLY, LOCK_SH, wait);
      if (lock.fd() < 0) {
        if (lock.held()) return held();
        // Not there, or no regular file: told as any reader tells it.
        return ReadRegularFile(path, bytes, maxSize, error);
      }
      // No writer holds the file now: a journal of it was left by one that
      // was killed, and the file is settled before it is read.
      if (!first || !AnyJournalFor(target)) {
        return ReadOpenedFile(lock.fd(), path, bytes, maxSize, error);
      }
    }
    Notices notices;
    const Settled settled = FinishInPlaceWrite(target, notices, wait);
    notices.Tell();
    if (settled == Settled::Held) return held();
  }
}

}  // namespace venmora
