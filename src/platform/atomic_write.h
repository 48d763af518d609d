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
// permissions deny it) an existing file that may be written is written in place: the room
// is taken first and a write that fails half way puts the old content back. On failure the
// old file is left as it was, no temporary file remains, and `error` (when given) says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace venmora
