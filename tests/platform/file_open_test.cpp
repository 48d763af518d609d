// Paths that name something other than a plain file (a named pipe, a folder,
// a device, a link to nothing) and what the readers and the settings writer
// make of them: refused at once, never waited on, nothing lost.
#include "platform/fifo_release.h"
#include "platform/file_open.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace venmora {
namespace {

using test::FifoRelease;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(FileOpen, ReadersTakeRegularFilesOnlyAndNeverWait) {
  TempDir dir;
  WriteBytes(dir.File("plain.ini"), "[A]\nb=c\n");
  std::filesystem::create_symlink("plain.ini", dir.File("link.ini"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder.ini"));
  std::filesystem::create_symlink("missing.ini", dir.File("dangling.ini"));
  std::filesystem::create_symlink("fifo.ini", dir.File("fifo-link.ini"));

  struct Case {
    const char* what;
    std::string path;
    bool readable;
  } const cases[] = {
      {"a regular file", dir.File("plain.ini"), true},
      {"a link to a regular file", dir.File("link.ini"), true},
      {"a named pipe", dir.File("fifo.ini"), false},
      {"a link to a named pipe", dir.File("fifo-link.ini"), false},
      {"a folder", dir.File("folder.ini"), false},
      {"a link to nothing", dir.File("dangling.ini"), false},
      {"a device without end", "/dev/zero", false},
      {"a missing file", dir.File("none.ini"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A reader that waited on the pipe is let go after a while, so
    // that it fails on time instead of hanging the test.
    const FifoRelease release(dir.File("fifo.ini"));
    std::string bytes, error;
    EXPECT_EQ(ReadFileBytes(c.path, bytes, kMaxTextFileSize, &error), c.readable) << error;
    std::vector<std::string> lines;
    EXPECT_EQ(LoadTextFile(c.path, lines), c.readable);
    EXPECT_EQ(IsRegularFile(c.path), c.readable);
    // No file (a link to nothing too) reads as an empty one; anything
    // else that is no regular file is no file that could be read.
    const bool none = c.path == dir.File("none.ini") || c.path == dir.File("dangling.ini");
    const std::optional<IniDocument> ini = ReadSettings(c.path);
    ASSERT_EQ(ini.has_value(), c.readable || none);
    if (ini) {
      EXPECT_EQ(ini->ReadString("A", "b", "default"), c.readable ? "c" : "default");
    }
    if (c.readable) {
      EXPECT_EQ(bytes, "[A]\nb=c\n");
    } else {
      EXPECT_TRUE(bytes.empty());
      EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(release.ReleasedAReader());
  }
}

TEST(FileOpen, AWriteDoesNotReplaceWhatItCannotRead) {
  // The settings writer reads the file before it replaces it: a pipe or a
  // folder in the file's place is left as it is, at once.
  TempDir dir;
  const std::string fifo = dir.File("settings.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const FifoRelease release(fifo);
  EXPECT_THROW(IniFile(fifo).WriteString("Window", "Top", "1"), IniWriteError);
  EXPECT_FALSE(release.ReleasedAReader());
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(test::CountEntries(dir.path()), 1u);
}

}  // namespace
}  // namespace venmora
