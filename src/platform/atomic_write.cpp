#include "platform/atomic_write.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error) {
  if (path.empty()) {
    SetError(error, "empty file name", ENOENT);
    return false;
  }
  std::string target;
  if (!ResolveTarget(path, target)) {
    SetError(error, path, errno);
    return false;
  }
  const std::string folder = FolderOf(target);
  RemoveOrphanedTemporaries(folder);

  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) {
    SetError(error, target, EISDIR);
    return false;
  }
  // A file that may not be written keeps its content, as it would with a
  // write in place: renaming over it would succeed wherever its folder is
  // writable. A file without any write permission counts as read-only even
  // for a user whom permissions do not bind.
  if (existed && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
    SetError(error, target, EACCES);
    return false;
  }

  // The temporary file is created with the usual mode of a new file (the
  // process's umask applies); a replaced file then gets its own mode back.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // A short name of its own, so that a long file name cannot make it too long.
    temp = folder + "/" + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(NextSuffix()) + std::string(kTempSuffix);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, target, errno);
    return false;
  }
  if (existed) ::fchmod(fd, old.st_mode & 07777);

  bool ok = WriteAll(fd, bytes);
  int err = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    SetError(error, target, err);
    return false;
  }
  // Make the rename itself durable; a failure here loses nothing already
  // written, so it is not reported.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace venmora
