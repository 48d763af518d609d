#pragma once
// Replacing a file so that a crash, a full disk or a failed write never
// leaves it half written: the new content goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the old file.

#include <string>
#include <string_view>

namespace venmora {

// Writes `bytes` as the whole new content of `path`. An existing file keeps
// its permissions; a symbolic link is followed, so the file it points at is
// replaced (or created, when the link points at nothing yet) and the link
// stays. Temporary files that writers killed before their rename left in the
// folder are removed once their process no longer runs. A file that may not be written (or has no
// write permission at all) is not replaced. In a folder that takes no new file (its
// permissions deny it) an existing file that may be written is written in place: its old
// content is kept in the user's cache folder until the write is through (a write killed half
// way is undone by RecoverInterruptedWrite, and by the next write), the room is taken first,
// and a write that fails half way puts the old content back; where the old content cannot be
// kept, nothing is written. On failure the old file is left as it was, no temporary file
// remains, and `error` (when given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

// A write in place of `path` (links followed) that was cut short, by a
// program killed half way, is settled: the file keeps the new content when
// it holds it whole, and gets its old content back otherwise. Run before the
// file is first read. False when a write is still unsettled (the file could
// not be written back).
bool RecoverInterruptedWrite(const std::string& path);

// Replaces `path` by `bytes` through a temporary file renamed over it, and
// only so: never in place, no link followed; the file gets `mode`. For files
// of the program's own in folders it owns.
bool ReplaceByRename(const std::string& path, std::string_view bytes, unsigned mode,
                     std::string* error = nullptr);

}  // namespace venmora
