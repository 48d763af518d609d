#include "platform/write_journal.h"

#include "platform/atomic_write.h"
#include "platform/file_open.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace venmora {

namespace {

constexpr std::string_view kMagic = "venmora in-place write 1\n";
// The largest journal read: a file written in place is at most 64 MiB.
constexpr std::size_t kMaxJournalBytes = (std::size_t{64} << 20) + 8192;

std::string CacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/BRIVANE/Venmora";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/BRIVANE/Venmora";
  return std::string();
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
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

}  // namespace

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

std::string JournalPathFor(const std::string& target) {
  const std::string folder = CacheFolder();
  if (folder.empty()) return std::string();
  // Each file written has a journal of its own, named after its path.
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : target) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string name = "in-place-";
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(h >> shift) & 0xF];
  return folder + "/" + name + ".old";
}

bool KeepJournal(const std::string& path, const WriteJournal& journal) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || !MakeFolders(path.substr(0, slash))) return false;
  std::string bytes(kMagic);
  AppendNumber(bytes, journal.target.size());
  bytes += journal.target;
  bytes += '\n';
  AppendNumber(bytes, journal.newSize);
  AppendNumber(bytes, journal.newHash);
  AppendNumber(bytes, journal.old.size());
  bytes += journal.old;
  return ReplaceByRename(path, bytes, 0600);
}

bool ReadJournal(const std::string& path, WriteJournal& journal) {
  std::string bytes;
  if (!ReadRegularFile(path, bytes, kMaxJournalBytes)) return false;
  const std::string_view s(bytes);
  if (!s.starts_with(kMagic)) return false;
  std::size_t at = kMagic.size();
  std::uint64_t targetSize = 0, oldSize = 0;
  if (!TakeNumber(s, at, targetSize) || targetSize > s.size() - at || at + targetSize >= s.size() ||
      s[at + targetSize] != '\n') {
    return false;
  }
  journal.target.assign(s.substr(at, targetSize));
  at += targetSize + 1;
  if (!TakeNumber(s, at, journal.newSize) || !TakeNumber(s, at, journal.newHash) ||
      !TakeNumber(s, at, oldSize) || oldSize != s.size() - at) {
    return false;
  }
  journal.old.assign(s.substr(at));
  return true;
}

}  // namespace venmora
