#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace venmora::test {

// Who must reach a TempDir: the user the tests run as, or also another
// user, such as the one a check bound by file permissions runs as
// (bound_by_permissions.h).
enum class TempDirFor { kThisUser, kOtherUsers };

// A folder for temporary files that every user can reach: TMPDIR may lie
// inside a folder only its owner can enter (a clone in root's home, with its
// own temporary folder), so the system's own ones are tried first, each
// with every folder on its path open to others. TMPDIR's folder when none
// of them is.
inline std::filesystem::path FolderAllUsersReach() {
  const auto reachable = [](std::filesystem::path folder) {
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    for (; !folder.empty(); folder = folder.parent_path()) {
      struct stat st {};
      if (::stat(folder.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
      if (folder == folder.root_path()) break;
    }
    return true;
  };
  for (const char* folder : {"/tmp", "/var/tmp", "/dev/shm"}) {
    if (reachable(folder)) return folder;
  }
  return std::filesystem::temp_directory_path();
}

class TempDir {
 public:
  explicit TempDir(TempDirFor reach = TempDirFor::kThisUser) {
    const std::filesystem::path base =
        reach == TempDirFor::kOtherUsers ? FolderAllUsersReach() : std::filesystem::temp_directory_path();
    std::string templ = (base / "venmora-test-XXXXXX").string();
    if (::mkdtemp(templ.data())) path_ = templ;
    // mkdtemp makes it 0700: others may pass through, not list or write.
    if (reach == TempDirFor::kOtherUsers && !path_.empty()) ::chmod(path_.c_str(), 0755);
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  // Through the stream buffer in blocks: a character at a time takes
  // seconds for a file of some MiB in the sanitizer build.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::size_t CountEntries(const std::string& folder) {
  std::size_t n = 0;
  for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) ++n;
  return n;
}

}  // namespace venmora::test
