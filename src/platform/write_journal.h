#pragma once
// The old content of a file that is being written in place, kept in the
// user's cache folder until the write is through. No rename can make a write
// in place atomic: a program killed half way leaves the new content's head
// on the old content's tail. With the copy kept, the next look at the file
// finds it whole (the write went through), or gives it its old content back.

#include <cstdint>
#include <string>
#include <string_view>

namespace venmora {

struct WriteJournal {
  std::string target;          // the file written, links resolved
  std::uint64_t newSize = 0;   // what the write makes of it
  std::uint64_t newHash = 0;
  std::string old;             // its content before the write
};

// A hash of a file's content, to tell whether a write went through.
std::uint64_t ContentHash(std::string_view bytes);

// Where the journal of `target` lives: the folder BRIVANE/Venmora of the
// user's cache folder ($XDG_CACHE_HOME when it is an absolute path, else
// ~/.cache), under a name of its own for each file written. "" without a
// home folder.
std::string JournalPathFor(const std::string& target);

// Writes the journal, flushed to disk, replacing any before it; the folders
// are made (readable by the user alone) when missing. False, with errno
// set, when it cannot be kept: the write in place must not start then.
bool KeepJournal(const std::string& path, const WriteJournal& journal);

// Reads a journal; false when there is none or it is not one whole.
bool ReadJournal(const std::string& path, WriteJournal& journal);

}  // namespace venmora
