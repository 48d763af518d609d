#pragma once
// Replacing a file so that a crash, a full disk or a failed write never
// leaves it half written: the new content goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the old file.

#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace venmora {

// Writes `bytes` as the whole new content of `path`. An existing file keeps
// its permissions; a symbolic link is followed, so the file it points at is
// replaced (or created, when the link points at nothing yet) and the link
// stays. Temporary files that writers killed before their rename left in the
// folder are removed once their process no longer runs. A file that may not be written (or has no
// write permission at all) is not replaced.
//
// How long a reader or a writer waits, in all, for another program's write
// in place of the same file. A write lasts a second or two at most; a writer
// that holds the file longer has been stopped (or another program holds its
// lock), and the wait gives up rather than hang the program.
inline constexpr std::chrono::seconds kLockWait{30};

// One wait for another program's write in place, shared by every step of a
// read or a write that may wait: it ends at `until`. `meanwhile`, when set,
// is called every few milliseconds while a step waits (a program shows why
// it does not answer); its false ends the wait at once, as if it had run
// out (the program is to end).
struct LockWait {
  std::chrono::steady_clock::time_point until = std::chrono::steady_clock::now() + kLockWait;
  std::function<bool()> meanwhile;
};

// Why a write left its file as it was.
struct WriteFailure {
  // An errno value: EWOULDBLOCK where another program held the file (its
  // write in place, or its own lock on the file) for the whole wait;
  // EACCES, EPERM or EROFS where the file may not be written (or, with no
  // file yet, its folder takes no new one); ENOSPC or EDQUOT where the disk
  // has no room; EFBIG and the like otherwise.
  int cause = 0;
  // Where the file was to be written in place and no copy of its old
  // content could be kept: the first folder such a copy is kept in (`cause`
  // then says why that folder took none). Empty for any other failure.
  std::string copyFolder;
};

// In a folder that takes no new file (its permissions deny it) an existing
// file that may be written is written in place, one such write to a file at
// a time across programs (a lock on the file itself, which readers through
// ReadSettledFile respect too). Its old and new content are kept in a
// journal (write_journal.h) until the write is through, so that a write
// killed half way is undone by RecoverInterruptedWrite, by the next read
// through ReadSettledFile and by the next write; the room is taken first,
// and a write that fails half way puts the old content back. Where no
// journal can be kept, nothing is written; nor where another program holds
// the file for the whole `wait`. On failure the old file is left as it was,
// no temporary file remains, `error` (when given) says why in the system's
// words and `failure` (when given) what the caller may tell of it; the
// failure is the caller's to tell.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const LockWait& wait, WriteFailure* failure);

// While one lives, no other change of the file at `path` runs, in this
// program or another: every change of a file that others change too (a
// read, then a write of what was read and changed) takes it from before
// its read until its write is through, so that none puts back a content
// read before another's write. It is a lock on a file of its own beside the
// file (ChangeLockPath), made by the first change: a rename over the file,
// which gives it a new identity, leaves that one as it is, and it can be
// made wherever the file can be made or replaced, whatever else the
// folder's modes allow. Where none can be had (a folder that takes no new
// file holds none yet), the folder's own lock, where the folder can be
// read. Taken within `wait`; held() when another program held it for the
// whole wait. Where no lock can be had at all (a file system that keeps no
// locks, or a folder that can neither be read nor take the lock file), the
// change goes unlocked, and unlocked() says why. A second one on the same
// file on the same thread, inside the first, joins it.
class ChangeLock {
 public:
  ChangeLock(const std::string& path, const LockWait& wait);
  ~ChangeLock();
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  // Another program held the lock for the whole wait: nothing may change
  // the file now.
  bool held() const { return held_; }
  // Why no lock could be had, an errno value; 0 where it is held.
  int unlocked() const { return unlocked_; }

 private:
  std::string key_;
  bool held_ = false;
  bool owner_ = false;
  int unlocked_ = 0;
};

// The file whose lock every change of the file at `path` takes (links
// resolved): ".<name>.lock" beside it.
std::string ChangeLockPath(const std::string& path);

// A write in place of `path` (links followed) that was cut short, by a
// program killed half way, is settled: a file that holds the new content
// whole keeps it, one that holds what the write left half way gets its old
// content back, and one that has been changed since in any other way (or
// removed) is left alone, its old content kept aside (the notice handler
// hears where). Each journal settled is done with for good: removed, or
// emptied where its folder keeps it. Run before the file is first read.
// False when a write is still unsettled (the file could not be written
// back, or its old content kept, or its journal done with: errno EBUSY), or
// `wait` ran out before another program's write was through (errno
// EWOULDBLOCK).
bool RecoverInterruptedWrite(const std::string& path, const LockWait& wait = {});

// Reads a whole regular file as ReadRegularFile does (file_open.h), never
// while another program writes it in place: such a write is waited for
// (within `wait`), and one that was cut short is settled first, as
// RecoverInterruptedWrite does. False, also when the wait runs out (errno
// EWOULDBLOCK then).
bool ReadSettledFile(const std::string& path, std::string& bytes, std::size_t maxSize,
                     std::string* error = nullptr, const LockWait& wait = {});

// What a read or a write in place has to tell the user beyond its result,
// which is no failure: a file changed after a write in place of it was cut
// short was left as it is; `where`: the file that keeps its content from
// before that write.
struct InPlaceNotice {
  std::string file;  // links resolved
  std::string where;
};
// Called, on the thread that wrote or read, once the file is no longer
// locked. An empty function: nobody is told.
using InPlaceNoticeHandler = std::function<void(const InPlaceNotice&)>;
void SetInPlaceNoticeHandler(InPlaceNoticeHandler handler);

// While one lives, the notices of this thread wait, and they are told when
// the last one goes: a change tells them once it has let go of its lock,
// so that the user may take the time to read them while other programs
// change the file.
class InPlaceNoticesHeld {
 public:
  InPlaceNoticesHeld();
  ~InPlaceNoticesHeld();
  InPlaceNoticesHeld(const InPlaceNoticesHeld&) = delete;
  InPlaceNoticesHeld& operator=(const InPlaceNoticesHeld&) = delete;
};

// Replaces `path` by `pieces` one after another through a temporary file
// renamed over it, and only so: never in place, no link followed; the file
// gets `mode`. For files of the program's own in folders it owns.
bool ReplaceByRename(const std::string& path, std::span<const std::string_view> pieces, unsigned mode,
                     std::string* error = nullptr);

// Writes `bytes` as the new file `path` with `mode`, whole or not at all
// (through a temporary file linked into place), never over another file:
// false with errno EEXIST when `path` is taken.
bool CreateFileWhole(const std::string& path, std::string_view bytes, unsigned mode);

}  // namespace venmora
