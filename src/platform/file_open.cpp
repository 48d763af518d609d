#include "platform/file_open.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace venmora {

namespace {

bool Fail(std::string* error, const std::string& path, const std::string& why) {
  if (error) *error = path + ": " + why;
  return false;
}

}  // namespace

int OpenRegularFileForReading(const std::string& path, std::string* error) {
  if (path.empty()) {
    Fail(error, path, std::strerror(ENOENT));
    return -1;
  }
  // What is plainly no regular file is not opened at all: opening some
  // devices has effects of its own.
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    Fail(error, path, S_ISDIR(before.st_mode) ? "is a folder" : "is not a regular file");
    return -1;
  }
  // It may have been replaced since: O_NONBLOCK, because opening a FIFO for
  // reading would otherwise wait for a writer, O_NOCTTY, so that a terminal
  // named here cannot become ours, and the type is checked once more on
  // what was opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Fail(error, path, std::strerror(errno));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    Fail(error, path, std::strerror(err));
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(error, path, S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file");
    return -1;
  }
  // Reads of a regular file never wait for a writer; blocking reads keep
  // the callers' loops plain (and a file lease cannot make them fail early).
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxSize,
                     std::string* error) {
  bytes.clear();
  const int fd = OpenRegularFileForReading(path, error);
  if (fd < 0) return false;
  const bool read = ReadOpenedFile(fd, path, bytes, maxSize, error);
  ::close(fd);
  return read;
}

bool ReadOpenedFile(int fd, const std::string& path, std::string& bytes, std::size_t maxSize,
                    std::string* error) {
  bytes.clear();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > maxSize) {
    return Fail(error, path, "file too large");
  }
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      bytes.clear();
      return Fail(error, path, std::strerror(err));
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(n) > maxSize) {
      bytes.clear();
      return Fail(error, path, "file too large");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

bool IsPseudoFileSystemFolder(const std::string& folder) {
  if (folder.empty()) return false;
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0) return false;
  // The magic numbers of linux/magic.h: procfs, sysfs, debugfs, tracefs,
  // securityfs, cgroup and cgroup2, bpf, devpts, configfs, pstore, efivarfs,
  // selinuxfs, fusectl, mqueue, nsfs.
  constexpr unsigned long kPseudo[] = {0x9fa0,     0x62656572, 0x64626720, 0x74726163, 0x73636673, 0x27e0eb,
                                       0x63677270, 0xcafe4a11, 0x1cd1,     0x62656570, 0x6165676c, 0xde5e81e4,
                                       0xf97cff8c, 0x65735543, 0x19800202, 0x6e736673};
  const unsigned long type = static_cast<unsigned long>(fs.f_type);
  for (const unsigned long pseudo : kPseudo) {
    if (type == pseudo) return true;
  }
  return false;
}

}  // namespace venmora
