// The atomic writer's edges: a symbolic link that points at nothing yet, a
// loop of links, the temporary files of writers killed half way, and a
// folder that takes no new file.
#include "platform/atomic_write.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "file_modes_bind.h"
#include "in_place_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace venmora {
namespace {

using test::Exists;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

TEST(AtomicWrite, ALinkToNothingGetsItsFileAndStaysALink) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("elsewhere"));
  struct Case {
    const char* what;
    std::string link;
    std::string target;  // as the link holds it
    std::string file;    // the file the write must create
  } const cases[] = {
      {"a relative link", dir.File("settings.ini"), "elsewhere/real.ini", dir.File("elsewhere/real.ini")},
      {"an absolute link", dir.File("abs.ini"), dir.File("elsewhere/abs-real.ini"),
       dir.File("elsewhere/abs-real.ini")},
      {"a chain of links", dir.File("chain.ini"), "settings2.ini", dir.File("elsewhere/second.ini")},
  };
  std::filesystem::create_symlink("elsewhere/second.ini", dir.File("settings2.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_symlink(c.target, c.link);
    ASSERT_TRUE(WriteFileAtomically(c.link, "[Window]\nTop=1\n"));
    EXPECT_TRUE(std::filesystem::is_symlink(c.link));
    EXPECT_EQ(std::filesystem::read_symlink(c.link).string(), c.target);
    EXPECT_EQ(ReadBytes(c.file), "[Window]\nTop=1\n");
    // A second write replaces the file the link now reaches.
    IniFile(c.link).WriteString("Window", "Left", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(c.link));
    EXPECT_EQ(IniFile(c.file).ReadString("Window", "Left", ""), "2");
  }
  EXPECT_EQ(test::CountEntries(dir.File("elsewhere")), 3u);  // no temporary left
}

TEST(AtomicWrite, ALoopOfLinksIsNotReplaced) {
  TempDir dir;
  std::filesystem::create_symlink("b.ini", dir.File("a.ini"));
  std::filesystem::create_symlink("a.ini", dir.File("b.ini"));
  EXPECT_FALSE(WriteFileAtomically(dir.File("a.ini"), "x"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("a.ini")));
  EXPECT_EQ(test::CountEntries(dir.path()), 2u);
}

// The id of a process that has ended (and been reaped).
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

// Gives a file the modification time of an hour ago.
void MakeOld(const std::string& path) {
  struct timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(AtomicWrite, TemporariesOfEndedWritersAreRemoved) {
  TempDir dir;
  const std::string settings = dir.File("settings.ini");
  const pid_t ended = EndedProcess();
  const std::string dead = dir.File(".venmora-" + std::to_string(ended) + "-17.tmp");
  // A process id unknown here may be a writer on another host sharing the
  // folder: only the age of its file tells it has stopped.
  const std::string fresh = dir.File(".venmora-" + std::to_string(ended) + "-18.tmp");
  const std::string alive = dir.File(".venmora-" + std::to_string(::getppid()) + "-3.tmp");
  const std::string own = dir.File(".venmora-" + std::to_string(::getpid()) + "-99.tmp");
  const std::string other = dir.File(".venmora-notes.tmp");
  for (const std::string& p : {dead, fresh, alive, own, other}) {
    WriteBytes(p, "half a file");
    MakeOld(p);
  }
  // Written just now: ten minutes have not passed.
  WriteBytes(fresh, "half a file");

  ASSERT_TRUE(WriteFileAtomically(settings, "[Window]\n"));
  EXPECT_FALSE(Exists(dead));
  EXPECT_TRUE(Exists(fresh));
  EXPECT_TRUE(Exists(alive));   // its writer may still rename it
  EXPECT_TRUE(Exists(own));     // this process's own write in progress
  EXPECT_TRUE(Exists(other));   // not a name the writer gives
  EXPECT_EQ(ReadBytes(settings), "[Window]\n");
}

// Whether the folder holds a temporary file of the writer `pid`.
bool HasTemporaryOf(const std::string& folder, pid_t pid) {
  const std::string prefix = ".venmora-" + std::to_string(pid) + "-";
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".tmp")) return true;
  }
  return false;
}

// Stops the writer `pid` at a moment its temporary file is in the folder and
// kills it there; false if no such moment came within half a minute (a
// deadline for what must come: the writer makes one every few milliseconds).
bool KillWhileItsTemporaryIsThere(const std::string& folder, pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool caught = false;
  while (!caught && std::chrono::steady_clock::now() < deadline) {
    if (!HasTemporaryOf(folder, pid)) continue;
    // Seen, but it may have been renamed since: look again with the writer held.
    int status = 0;
    ::kill(pid, SIGSTOP);
    ::waitpid(pid, &status, WUNTRACED);
    caught = HasTemporaryOf(folder, pid);
    if (!caught) ::kill(pid, SIGCONT);
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return caught;
}

TEST(AtomicWrite, AWriterKilledHalfWayLeavesNothingAfterTheNextWrite) {
  // A child writes a large file over and over and is killed at some moment
  // of a write, with its temporary file in the folder; the next write in the
  // folder clears what it left.
  TempDir dir;
  const std::string settings = dir.File("settings.ini");
  const std::string big(4u << 20, 'x');
  for (int round = 0; round < 5; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (;;) WriteFileAtomically(settings, big);
    }
    ::usleep(static_cast<useconds_t>(15000 * round));  // a different moment each round
    ASSERT_TRUE(KillWhileItsTemporaryIsThere(dir.path(), pid)) << "round " << round;
    ASSERT_TRUE(HasTemporaryOf(dir.path(), pid)) << "round " << round;  // left for the next write
    // What the killed writer left is taken as old enough to go.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      if (e.path().filename().string().starts_with(".venmora-")) MakeOld(e.path().string());
    }
    ASSERT_TRUE(WriteFileAtomically(settings, "[Window]\n"));
    EXPECT_EQ(test::CountEntries(dir.path()), 1u) << "round " << round;
  }
  EXPECT_EQ(ReadBytes(settings), "[Window]\n");
}

// A settings folder that takes no new file (mode 555) around a settings
// file that may be written: no temporary file can be made there, so the
// file is written in place, as writers did before the atomic write, rather
// than not at all. Shown bound by the folder's mode, as root is not
// (file_modes_bind.h).
TEST(AtomicWrite, AFolderThatTakesNoNewFileHasItsFileWrittenInPlace) {
  TempDir dir;
  const std::string folder = dir.File("Venmora");
  const std::string file = folder + "/settings.ini";
  const std::string readOnly = folder + "/read-only.ini";
  const std::string cache = dir.File("cache");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(cache.c_str(), 0700), 0);
  WriteBytes(file, "[Common]\nLang=0\n");
  WriteBytes(readOnly, "old\n");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  const std::string failure = test::RunBoundByFileModes([&]() -> std::string {
    if (!test::RefuseNewFiles(folder)) return "the folder still takes new files: the fault cannot be shown";
    // The old content waits in the user's cache folder while the file is
    // written: without one (and no runtime folder) the file is not written
    // at all.
    ::setenv("XDG_CACHE_HOME", (cache + "/none").c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::chmod(cache.c_str(), 0500);
    if (WriteFileAtomically(file, "[Common]\nLang=1\n") || ReadBytes(file) != "[Common]\nLang=0\n") {
      return "written in place without a copy of the old content";
    }
    ::chmod(cache.c_str(), 0700);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    struct stat before {};
    ::stat(file.c_str(), &before);
    std::string error;
    const std::string longer = "[Common]\nLang=0\n[Window]\nTop=10\nLeft=20\nWidth=300\n";
    if (!WriteFileAtomically(file, longer, &error)) return "a longer content was not written: " + error;
    if (ReadBytes(file) != longer) return "the longer content reads back as \"" + ReadBytes(file) + "\"";
    if (!WriteFileAtomically(file, "[Common]\nLang=1\n")) return "a shorter content was not written";
    if (ReadBytes(file) != "[Common]\nLang=1\n") return "the shorter content was not cut to its length";
    try {
      IniFile(file).WriteInteger("Window", "Top", 7);
    } catch (const IniWriteError&) {
      return "the settings writer's write was refused";
    }
    struct stat after {};
    ::stat(file.c_str(), &after);
    if (after.st_ino != before.st_ino || (after.st_mode & 07777) != 0644) return "the file was not written in place";
    const std::string kept = ReadBytes(file);
    if (kept != "[Common]\nLang=1\n\n[Window]\nTop=7\n") return "the key reads back as \"" + kept + "\"";

    // What may not be written, or what a limit on file sizes would cut
    // short half way, keeps its old content.
    if (WriteFileAtomically(readOnly, "new\n") || ReadBytes(readOnly) != "old\n") return "a read-only file was written";
    const struct rlimit limit = {4096, 4096};
    ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no file-size limit";
    if (WriteFileAtomically(file, std::string(20000, 'x'))) return "a write past the file-size limit succeeded";
    if (ReadBytes(file) != kept) return "a write cut short did not leave the old content";
    if (test::CountEntries(folder) != 2) return "a file was left in the folder";
    if (test::CountEntries(cache + "/BRIVANE/Venmora") != 0) return "a copy of an old content was left behind";
    return {};
  });
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(failure, "");
}

// kill -9 at any moment of a write in place (a folder that takes no new
// file) leaves a file that reads as its old content or its new one once the
// next start has looked at it (RecoverInterruptedWrite, which the program
// runs before it reads its settings). Each round kills a writer of its own:
// half of them at moments spread over the time a whole write takes here,
// half just after the file's first bytes have changed, in the midst of the
// write itself. The new content is as long as the old one, or shorter.
TEST(AtomicWrite, AWriteInPlaceKilledAtAnyMomentLeavesTheOldContentOrTheNew) {
  TempDir dir;
  const std::string folder = dir.File("Venmora");
  const std::string file = folder + "/settings.ini";
  const std::string cache = dir.File("cache");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(cache.c_str(), 0700), 0);
  const std::string old = test::SettingsOf(300000, "old value");  // some 6 MiB
  const std::string same = test::SettingsOf(300000, "new value");
  const std::string shorter = test::SettingsOf(150000, "new value");
  const std::string_view oldHead = std::string_view(old).substr(0, 64);
  WriteBytes(file, old);
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  const std::string failure = test::RunBoundByFileModes([&]() -> std::string {
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    if (!test::RefuseNewFiles(folder)) return "the folder still takes new files: the fault cannot be shown";
    const auto whole = test::TimeOfAWholeWrite(file, same, old);
    if (!whole) return "no write in place";
    constexpr int kRounds = 40;
    int torn = 0;
    std::string seen;
    for (int round = 0; round < kRounds; ++round) {
      const std::string& next = round % 4 < 2 ? same : shorter;
      const pid_t writer = test::Writer([&] { WriteFileAtomically(file, next); });
      if (writer < 0) return "no writer";
      test::KillAtItsMoment(writer, round, kRounds, *whole, file, oldHead);
      // The next start.
      RecoverInterruptedWrite(file);
      const std::string now = ReadBytes(file);
      if (now != old && now != next) {
        ++torn;
        seen += " " + std::to_string(round);
      }
      if (now != old && !WriteFileAtomically(file, old)) return "the old content could not be written back";
    }
    if (torn > 0) {
      return std::to_string(torn) + " of " + std::to_string(kRounds) +
             " kills left a file of neither content (rounds" + seen + ")";
    }
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(cache + "/BRIVANE/Venmora", ec)) {
      if (e.path().filename().string().starts_with("in-place-")) return "a copy of an old content was left behind";
    }
    return {};
  });
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace venmora
