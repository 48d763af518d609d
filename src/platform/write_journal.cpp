#include "platform/write_journal.h"

#include "platform/atomic_write.h"
#include "platform/file_open.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace venmora {

namespace {

constexpr std::string_view kMagic = "venmora in-place write 2\n";
// The largest journal read: both contents of a file written in place (at
// most 64 MiB each) and its path.
constexpr std::size_t kMaxJournalBytes = (std::size_t{128} << 20) + 16384;
// Its head: the marks, the path and the numbers.
constexpr std::size_t kMaxHeadBytes = 16384;

std::string CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/BRIVANE/Venmora";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/BRIVANE/Venmora";
  return std::string();
}

// The session's runtime folder, only when it is what it should be: the
// user's own and closed to everyone else. A journal holds the user's
// settings, and one placed there by someone else would be taken as the
// program's own.
std::string RuntimeFolder() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (!run || *run != '/') return std::string();
  struct stat st {};
  if (::stat(run, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    return std::string();
  }
  return std::string(run) + "/BRIVANE/Venmora";
}

// Makes each missing folder of `folder`, the ones made readable by the
// user alone (the journal holds the user's settings).
bool MakeFolders(const std::string& folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

void AppendNumber(std::string& out, std::uint64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
  out += '\n';
}

// A number and its line end at `at`; false when there is none.
bool TakeNumber(std::string_view s, std::size_t& at, std::uint64_t& v) {
  const char* begin = s.data() + at;
  const auto r = std::from_chars(begin, s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr == begin || r.ptr == s.data() + s.size() || *r.ptr != '\n') return false;
  at = static_cast<std::size_t>(r.ptr - s.data()) + 1;
  return true;
}

std::string BaseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hash of a content, to tell a journal whole.
std::uint64_t ContentHash(std::string_view bytes) {
  // Eight bytes at a time, each word mixed in; the length too.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    h ^= h >> 29;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

}  // namespace

std::vector<std::string> JournalFolders() {
  std::vector<std::string> folders;
  for (std::string folder : {CacheFolder(), RuntimeFolder()}) {
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

std::vector<std::string> JournalPathsFor(const std::string& target) {
  // Each file written has a journal of its own, named after its path.
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : target) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string name = "/in-place-";
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(h >> shift) & 0xF];
  name += ".old";
  std::vector<std::string> paths = JournalFolders();
  for (std::string& folder : paths) folder += name;
  return paths;
}

std::string KeepJournal(std::string_view target, std::string_view old, std::string_view next) {
  std::string head(kMagic);
  AppendNumber(head, target.size());
  head += target;
  head += '\n';
  AppendNumber(head, old.size());
  AppendNumber(head, next.size());
  AppendNumber(head, ContentHash(old));
  AppendNumber(head, ContentHash(next));
  int err = 0;
  for (const std::string& path : JournalPathsFor(std::string(target))) {
    const std::string_view pieces[] = {head, old, next};
    if (MakeFolders(path.substr(0, path.find_last_of('/'))) && ReplaceByRename(path, pieces, 0600)) return path;
    // The first folder is the one the user hears of.
    if (err == 0) err = errno;
  }
  errno = err != 0 ? err : ENOENT;  // no folder at all: no home folder
  return std::string();
}

bool ReadJournal(const std::string& path, WriteJournal& journal) {
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return false;
  // The head first: what is no journal, or not one whole, costs no more
  // than its first bytes.
  struct stat st {};
  std::string bytes;
  bool whole = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) <= kMaxJournalBytes;
  if (whole) {
    bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), kMaxHeadBytes));
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    whole = n == static_cast<ssize_t>(bytes.size());
  }
  std::size_t at = kMagic.size();
  std::uint64_t targetSize = 0, oldSize = 0, nextSize = 0, oldHash = 0, nextHash = 0;
  whole = whole && std::string_view(bytes).starts_with(kMagic) && TakeNumber(bytes, at, targetSize) &&
          targetSize < bytes.size() - at && bytes[at + targetSize] == '\n';
  std::size_t targetAt = at;
  if (whole) {
    at += targetSize + 1;
    whole = TakeNumber(bytes, at, oldSize) && TakeNumber(bytes, at, nextSize) && TakeNumber(bytes, at, oldHash) &&
            TakeNumber(bytes, at, nextHash) && oldSize <= kMaxJournalBytes && nextSize <= kMaxJournalBytes &&
            at + oldSize + nextSize == static_cast<std::uint64_t>(st.st_size);
  }
  if (whole) {
    // Then the rest, read again whole: the file may have changed since.
    std::string all;
    whole = ReadOpenedFile(fd, path, all, kMaxJournalBytes) && all.size() == static_cast<std::size_t>(st.st_size) &&
            all.compare(0, at, bytes, 0, at) == 0;
    bytes = std::move(all);
  }
  ::close(fd);
  if (!whole) return false;
  const std::string_view s(bytes);
  const std::string_view old = s.substr(at, oldSize);
  const std::string_view next = s.substr(at + oldSize);
  if (ContentHash(old) != oldHash || ContentHash(next) != nextHash) return false;
  journal.target.assign(s.substr(targetAt, targetSize));
  journal.old.assign(old);
  // The new content keeps the buffer read: one copy less of a large file.
  bytes.erase(0, at + oldSize);
  journal.next = std::move(bytes);
  return true;
}

bool DoneWithJournal(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  // The file itself is the user's own and may still be written; what is
  // no link and no pipe is emptied.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool emptied =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  return emptied;
}

bool LeftByTheWrite(std::string_view now, std::string_view old, std::string_view next) {
  // Written past the old content's end: the file is the new content's head.
  if (now.size() > old.size()) return now.size() <= next.size() && next.starts_with(now);
  if (now.size() != old.size()) return false;
  // From where the file last differs from the old content, it is the old
  // content; before that it must be the new one.
  const auto differ = std::mismatch(now.rbegin(), now.rend(), old.rbegin(), old.rend());
  const std::size_t head = static_cast<std::size_t>(std::distance(differ.first, now.rend()));
  return head <= next.size() && next.substr(0, head) == now.substr(0, head);
}

std::string KeepOldContentAside(const std::string& target, std::string_view bytes, std::time_t began) {
  char when[32] = "";
  struct tm local {};
  if (::localtime_r(&began, &local)) std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
  const std::string name = BaseName(target) + ".before-" + when;
  for (const std::string& folder : JournalFolders()) {
    if (!MakeFolders(folder)) continue;
    for (int n = 1; n <= 100; ++n) {
      const std::string path = folder + "/" + name + (n == 1 ? std::string() : "-" + std::to_string(n));
      if (CreateFileWhole(path, bytes, 0600)) return path;
      if (errno != EEXIST) break;
    }
  }
  return std::string();
}

}  // namespace venmora
