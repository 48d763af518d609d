#pragma once
// The old and the new content of a file that is being written in place,
// kept in a folder of the user's own until the write is through. No rename
// can make a write in place atomic: a program killed half way leaves the new
// content's head on the old content's tail. With both kept, the next look at
// the file tells whether it holds what such a write leaves (and gives it its
// old content back), the new content whole, or something that someone wrote
// since (which is left alone, the old content kept beside it).

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace venmora {

struct WriteJournal {
  std::string target;  // the file written, links resolved
  std::string old;     // its content before the write
  std::string next;    // what the write makes of it
};

// The folders a journal may be kept in, in the order they are tried: the
// user's cache folder ($XDG_CACHE_HOME when it is an absolute path, else
// ~/.cache), then the session's runtime folder ($XDG_RUNTIME_DIR, taken only
// when it is the user's own and closed to others), each with BRIVANE/Venmora
// under it. A journal in the runtime folder outlives a program killed half
// way, not the end of the session.
std::vector<std::string> JournalFolders();

// Where the journal of `target` lives in each of those folders, under a name
// of its own for each file written.
std::vector<std::string> JournalPathsFor(const std::string& target);

// Writes the journal, flushed to disk, into the first of the folders that
// takes it (folders made, readable by the user alone, when missing),
// replacing any journal of the same file there. The path it was kept at;
// "" when no folder took it, with errno telling why the first of them took
// none: the write in place must not start then.
std::string KeepJournal(std::string_view target, std::string_view old, std::string_view next);

// Reads a journal; false when there is none or it is not one whole.
bool ReadJournal(const std::string& path, WriteJournal& journal);

// Done with the journal at `path` for good: removed, or, where its folder
// keeps it (the folder turned read-only since), emptied, which makes it no
// journal. False when it stays one.
bool DoneWithJournal(const std::string& path);

// Whether `now` is what a write of `next` over `old`, stopped at any point,
// leaves: the head of `next` on the rest of `old`, the file at least as long
// as `old` until the write cuts it to its length.
bool LeftByTheWrite(std::string_view now, std::string_view old, std::string_view next);

// Keeps `bytes`, the content `target` had before a write that began at
// `began`, in a file of its own in the first journal folder that takes it
// ("<name>.before-<date>-<time>" in local time, a number added where that
// name is taken), never over another file. Its path; "" when no folder took
// it.
std::string KeepOldContentAside(const std::string& target, std::string_view bytes, std::time_t began);

}  // namespace venmora
