#pragma once
// Opening a file the program reads. Any path may name something that is not
// a plain file: a named pipe would block the program at the open (or at the
// first read) until some other process writes to it, a device may never end.
// Every reader therefore opens without waiting and takes regular files only.

#include <cstddef>
#include <string>

namespace venmora {

// Opens `path` for reading, following symbolic links, without ever blocking,
// and only when it is a regular file. The descriptor is closed on exec and
// reads block as usual (on a regular file they always end). -1 when the file
// cannot be opened or is no regular file; `error` (when given) then says why.
int OpenRegularFileForReading(const std::string& path, std::string* error = nullptr);

// True when `path` names a regular file (through links); never blocks.
bool IsRegularFile(const std::string& path);

// Reads a whole regular file, at most maxSize bytes; false (with a reason in
// `error`) when it cannot be opened or read, is no regular file, or is
// larger than maxSize.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxSize,
                     std::string* error = nullptr);

// The same for a file opened by OpenRegularFileForReading, read from its
// start; `fd` stays open. `path` only names the file in `error`.
bool ReadOpenedFile(int fd, const std::string& path, std::string& bytes, std::size_t maxSize,
                    std::string* error = nullptr);

// True when `folder` is on a file system the kernel makes up rather than
// stores (/proc, /sys and their kind): its files are no style files, and
// reading some of them blocks for good. False for any other folder, and for
// one that is not there.
bool IsPseudoFileSystemFolder(const std::string& folder);

}  // namespace venmora
