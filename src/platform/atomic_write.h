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
// it does not answer).
struct LockWait {
  std::chrono::steady_clock::time_point until = std::chrono::steady_clock::now() + kLockWait;
  std::function<void()> meanwhile;
};

// In a folder that takes no new file (its permissions deny it) an existing
// file that may be written is written in place, one such write to a file at
// a time across programs (a lock on the file itself, which readers through
// ReadSettledFile respect too). Its old and new content are kept in a
// journal (write_journal.h) until the write is through, so that a write
// killed half way is undone by RecoverInterruptedWrite, by the next read
// through ReadSettledFile and by the next write; the room is taken first,
// and a write that fails half way puts the old content back. Where no
// journal can be kept, nothing is written, and the notice handler hears of
// it; so it does of a write that gave up waiting for another program's
// (kLockWait in all; errno EWOULDBLOCK). On failure the old file is left as
// it was, no temporary file remains, and `error` (when given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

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

// What a write in place has to tell the user beyond its result.
struct InPlaceNotice {
  enum class Kind {
    // The file was not written: no journal could be kept. `where`: the
    // first folder a journal is kept in; `cause`: why that folder took
    // none (an errno value: ENOSPC or EDQUOT for a disk without room).
    NotWritten,
    // A file changed after a write in place of it was cut short was left
    // as it is; `where`: the file that keeps its content from before that
    // write.
    KeptAside,
    // The file was not written: another program held it (its write in
    // place, or its own lock on the file) for the whole wait.
    Held,
  };
  Kind kind;
  std::string file;  // links resolved
  std::string where;
  int cause = 0;
};
// Called, on the thread that wrote or read, once the file is no longer
// locked. An empty function: nobody is told.
using InPlaceNoticeHandler = std::function<void(const InPlaceNotice&)>;
void SetInPlaceNoticeHandler(InPlaceNoticeHandler handler);

// Tells the notice handler that `path` (links resolved) was not written
// (Kind::Held): the read of it that a change needs first gave up waiting for
// another program. For writers that read the file themselves before they
// write it.
void TellHeldNotWritten(const std::string& path);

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
