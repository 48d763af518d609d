// Writes in place (a folder that takes no new file) as users meet them: a
// write killed half way and the file edited before the next start, two
// programs writing the same file at once, and journals that are no
// journals.
#include "platform/atomic_write.h"
#include "platform/env_var.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "platform/write_journal.h"
#include "file_modes_bind.h"
#include "in_place_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace venmora {
namespace {

using test::EnvVar;
using test::Exists;
using test::ReadBytes;
using test::SettingsOf;
using test::TempDir;
using test::WriteBytes;

// A settings folder with settings.ini in it and a cache folder of its own;
// what the writers tell is recorded.
class InPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    SetInPlaceNoticeHandler([this](const InPlaceNotice& n) { notices_.push_back(n); });
  }
  void TearDown() override {
    SetInPlaceNoticeHandler(nullptr);
    ::chmod(folder_.c_str(), 0755);
  }

  // The files of the cache folder whose names start with `prefix`.
  std::vector<std::string> CacheFiles(const std::string& prefix) const {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(cache_ + "/BRIVANE/Venmora", ec)) {
      if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path().string());
    }
    return found;
  }

  // The settings file holds `old`, its folder takes no new file, and the
  // file is written in place: how long a whole write of `next` over it
  // takes here (the file left holding `old`); nothing where that cannot be
  // shown.
  std::optional<std::chrono::steady_clock::duration> InPlaceFolderWith(const std::string& old,
                                                                       const std::string& next) {
    WriteBytes(file_, old);
    if (::chmod(file_.c_str(), 0644) != 0) return std::nullopt;
    if (!test::RefuseNewFiles(folder_)) {
      ADD_FAILURE() << "the folder still takes new files: the fault cannot be shown";
      return std::nullopt;
    }
    return test::TimeOfAWholeWrite(file_, next, old);
  }

  void RemoveKeptFiles() {
    for (const std::string& kept : CacheFiles("settings.ini.before-")) ::unlink(kept.c_str());
  }

  TempDir dir_;
  const std::string folder_ = dir_.File("Venmora");
  const std::string file_ = folder_ + "/settings.ini";
  const std::string cache_ = dir_.File("cache");
  EnvVar cacheHome_{"XDG_CACHE_HOME", cache_.c_str()};
  EnvVar runtime_{"XDG_RUNTIME_DIR", nullptr};
  std::vector<InPlaceNotice> notices_;
};

// The next start after a write in place cut short: the file gets its old
// content back only where it holds what the write left; a file that holds
// the new content whole, or was changed since in any other way (a note the
// user added, a byte changed, the file removed), keeps what it holds, and
// the old content is kept in a file of its own, which the user hears of.
TEST_F(InPlaceTest, AStartPutsBackOnlyWhatTheCutShortWriteLeft) {
  const std::string old = SettingsOf(2000, "old value");
  const std::string next = SettingsOf(1500, "new value");  // shorter
  const std::string longer = SettingsOf(2600, "new value");
  const std::string note = "[UserNotes]\nnote=written after the kill\n";
  const std::string torn = next.substr(0, 7000) + old.substr(7000);
  std::string changedTail = torn;
  changedTail[20000] = 'X';
  std::string changedHead = torn;
  changedHead[3000] = 'X';
  enum Outcome { kPutBack, kLeft, kKeptAside };
  struct Case {
    const char* what;
    const std::string& next;
    std::optional<std::string> now;  // the file at the start; none: removed
    Outcome outcome;
  } const cases[] = {
      {"torn", next, torn, kPutBack},
      {"new content whole, not yet cut to its length", next, next + old.substr(next.size()), kPutBack},
      {"a longer new content written past the old end", longer, longer.substr(0, old.size() + 100), kPutBack},
      {"a longer new content up to the old end", longer, longer.substr(0, old.size()), kPutBack},
      {"never begun", next, old, kLeft},
      {"through", next, next, kLeft},
      {"torn, then a note added", next, torn + note, kKeptAside},
      {"old, then a note added", next, old + note, kKeptAside},
      {"through, then a note added", next, next + note, kKeptAside},
      {"torn, then a byte changed in the old part", next, changedTail, kKeptAside},
      {"torn, then a byte changed in the new part", next, changedHead, kKeptAside},
      {"cut shorter than either", next, old.substr(0, 100), kKeptAside},
      {"removed", next, std::nullopt, kKeptAside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveKeptFiles();
    notices_.clear();
    ASSERT_FALSE(KeepJournal(file_, old, c.next).empty());
    if (c.now) {
      WriteBytes(file_, *c.now);
    } else {
      ::unlink(file_.c_str());
    }
    EXPECT_TRUE(RecoverInterruptedWrite(file_));
    EXPECT_TRUE(CacheFiles("in-place-").empty()) << "the journal stayed";
    const std::vector<std::string> kept = CacheFiles("settings.ini.before-");
    switch (c.outcome) {
      case kPutBack:
        EXPECT_EQ(ReadBytes(file_), old);
        EXPECT_TRUE(notices_.empty());
        EXPECT_TRUE(kept.empty());
        break;
      case kLeft:
        EXPECT_EQ(ReadBytes(file_), *c.now);
        EXPECT_TRUE(notices_.empty());
        EXPECT_TRUE(kept.empty());
        break;
      case kKeptAside:
        if (c.now) {
          EXPECT_EQ(ReadBytes(file_), *c.now) << "what was written since was replaced";
        } else {
          EXPECT_FALSE(Exists(file_)) << "a removed file came back";
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), old);
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_EQ(notices_[0].file, file_);
        EXPECT_EQ(notices_[0].where, kept[0]);
        break;
    }
    if (!c.now) WriteBytes(file_, old);
  }
  // Kept files are never written over: a second one gets a name of its own.
  RemoveKeptFiles();
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(KeepJournal(file_, old, next).empty());
    WriteBytes(file_, next + note);
    EXPECT_TRUE(RecoverInterruptedWrite(file_));
  }
  EXPECT_EQ(CacheFiles("settings.ini.before-").size(), 2u);
}

// What is no journal whole leaves the file as found, in bounded time, for
// the start and for every reader.
TEST_F(InPlaceTest, WhatIsNoJournalLeavesTheFileAsFound) {
  const std::string old = SettingsOf(200, "old value");
  const std::string next = SettingsOf(150, "new value");
  const std::string torn = next.substr(0, 1000) + old.substr(1000);
  const std::string journal = KeepJournal(file_, old, next);
  ASSERT_FALSE(journal.empty());
  const std::string whole = ReadBytes(journal);
  ::unlink(journal.c_str());
  std::string flipped = whole;
  flipped[flipped.size() - 10] ^= 1;
  const std::string other = KeepJournal(dir_.File("another.ini"), old, next);
  ASSERT_FALSE(other.empty());
  const std::string ofAnother = ReadBytes(other);
  ::unlink(other.c_str());
  struct Case {
    const char* what;
    std::function<void()> make;
  } const cases[] = {
      {"empty", [&] { WriteBytes(journal, ""); }},
      {"cut short", [&] { WriteBytes(journal, whole.substr(0, whole.size() - 1)); }},
      {"one bit changed", [&] { WriteBytes(journal, flipped); }},
      {"random bytes", [&] { WriteBytes(journal, std::string(4096, '\x9c')); }},
      {"another file's journal", [&] { WriteBytes(journal, ofAnother); }},
      {"a named pipe", [&] { ::mkfifo(journal.c_str(), 0600); }},
      {"a folder", [&] { ::mkdir(journal.c_str(), 0700); }},
      {"a link to /dev/zero", [&] { ::symlink("/dev/zero", journal.c_str()); }},
      {"over the limit", [&] {
         WriteBytes(journal, whole);
         ::truncate(journal.c_str(), off_t{129} << 20);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(file_, torn);
    c.make();
    RecoverInterruptedWrite(file_);
    std::string read;
    EXPECT_TRUE(ReadSettledFile(file_, read, 1 << 20));
    EXPECT_EQ(read, torn);
    EXPECT_EQ(ReadBytes(file_), torn);
    EXPECT_TRUE(notices_.empty());
    std::error_code ec;
    std::filesystem::remove_all(journal, ec);
  }
}

// The copy of the old and new content goes where the user can write: the
// cache folder, else the session's runtime folder when it is the user's own
// and closed to others. Where neither takes it, nothing is written, and the
// writer tells so, naming the cache folder: the write is never taken for
// done.
TEST_F(InPlaceTest, TheCopyGoesWhereTheUserCanWriteOrTheWriteIsRefusedAndTold) {
  const test::FileModesBind bound;
  const std::string old = SettingsOf(100, "old value"), next = SettingsOf(120, "new value");
  const std::string runtime = dir_.File("run");
  ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  WriteBytes(file_, old);
  ASSERT_TRUE(test::RefuseNewFiles(folder_)) << "the folder still takes new files: the fault cannot be shown";
  enum Cache { kReadOnly, kAFile };
  const struct {
    const char* what;
    Cache cache;
    int runtimeMode;  // -1: no runtime folder
    bool written;
  } cases[] = {
      {"a read-only cache folder", kReadOnly, -1, false},
      {"a file where the cache folder should be", kAFile, -1, false},
      {"a read-only cache folder and a runtime folder", kReadOnly, 0700, true},
      {"a file where the cache folder should be and a runtime folder", kAFile, 0700, true},
      {"a read-only cache folder and a runtime folder open to others", kReadOnly, 0755, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(cache_);
    if (c.cache == kAFile) {
      WriteBytes(cache_, "not a folder");
    } else {
      ASSERT_EQ(::mkdir(cache_.c_str(), 0500), 0);
    }
    ASSERT_EQ(::chmod(runtime.c_str(), c.runtimeMode < 0 ? 0700 : c.runtimeMode), 0);
    const EnvVar run("XDG_RUNTIME_DIR", c.runtimeMode < 0 ? nullptr : runtime.c_str());
    WriteBytes(file_, old);
    notices_.clear();
    std::string error;
    WriteFailure failure;
    EXPECT_EQ(WriteFileAtomically(file_, next, &error, LockWait(), &failure), c.written) << error;
    EXPECT_EQ(ReadBytes(file_), c.written ? next : old);
    EXPECT_TRUE(notices_.empty());
    if (c.written) {
      EXPECT_TRUE(std::filesystem::is_empty(runtime + "/BRIVANE/Venmora")) << "the copy stayed";
    } else {
      // The caller hears where the copy was to go, to tell the user.
      EXPECT_EQ(failure.copyFolder, cache_ + "/BRIVANE/Venmora");
      EXPECT_NE(failure.cause, 0);
    }
    std::filesystem::remove_all(runtime + "/BRIVANE");
  }
  std::filesystem::remove(cache_);
  ::chmod(cache_.c_str(), 0700);
}

// kill -9 at any moment of a write in place, then the user adds a note to
// the file before the next start (its folder takes no new file: an editor
// writes it in place as well). The next start never takes the note away:
// the file keeps it, and where the kill left a journal, the old content is
// kept beside it, which the user hears of. Half of the kills at moments
// spread over the time a whole write takes here, half just after the
// file's first bytes have changed.
TEST_F(InPlaceTest, ANoteAddedAfterAKilledWriteInPlaceIsNeverUndone) {
  const test::FileModesBind bound;
  const std::string old = SettingsOf(150000, "old value");  // some 3 MiB
  const std::string next = SettingsOf(150000, "new value");
  const std::string_view oldHead = std::string_view(old).substr(0, 64);
  const auto whole = InPlaceFolderWith(old, next);
  ASSERT_TRUE(whole.has_value());
  constexpr int kRounds = 40;
  int lost = 0, journals = 0, keptWrong = 0;
  std::string seen;
  for (int round = 0; round < kRounds; ++round) {
    notices_.clear();
    const pid_t writer = test::Writer([&] { WriteFileAtomically(file_, next); });
    ASSERT_GT(writer, 0);
    test::KillAtItsMoment(writer, round, kRounds, *whole, file_, oldHead);
    const bool journal = !CacheFiles("in-place-").empty();
    journals += journal;
    // The user's note, added in place.
    const std::string note = "[UserNotes]\nnote=round " + std::to_string(round) + "\n";
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, note.data(), note.size()), static_cast<ssize_t>(note.size()));
    ::close(fd);
    const std::string edited = ReadBytes(file_);
    // The next start.
    RecoverInterruptedWrite(file_);
    if (ReadBytes(file_) != edited) {
      ++lost;
      seen += " " + std::to_string(round);
    }
    const std::vector<std::string> kept = CacheFiles("settings.ini.before-");
    if (journal && (kept.size() != 1 || ReadBytes(kept[0]) != old || notices_.size() != 1)) ++keptWrong;
    RemoveKeptFiles();
    ASSERT_TRUE(WriteFileAtomically(file_, old)) << "round " << round;
  }
  EXPECT_EQ(lost, 0) << lost << " of " << kRounds << " notes added after a kill were lost (rounds" << seen << ")";
  EXPECT_EQ(keptWrong, 0) << "of " << journals << " kills that left a journal";
  EXPECT_GE(journals, kRounds / 8) << "too few kills came while the write was under way";
  std::printf("%d kills at %d moments, %d of them during the write (journal left): %d notes lost\n", kRounds,
              kRounds, journals, lost);
}

// A write in place killed half way (kill -9) leaves its journal, and the
// cache folder that keeps it turns read-only before the next start, so that
// the journal cannot be removed; the session has a runtime folder of the
// user's own. The journal is settled once, at the first look: what the file
// holds after that, the program's own writes among it, is read and written
// by four more starts (the settling and three readers) and stops with no
// notice and no copy of the old content. Where the user changed the file
// before that first look, the old content is kept aside once and told once.
TEST_F(InPlaceTest, AJournalItsFolderCannotLoseIsSettledOnce) {
  const test::FileModesBind bound;
  const std::string old = SettingsOf(40000, "old value"), next = SettingsOf(40000, "new value");
  const std::string_view oldHead = std::string_view(old).substr(0, 64);
  const std::string runtime = dir_.File("run");
  ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
  const EnvVar run("XDG_RUNTIME_DIR", runtime.c_str());
  const std::string journals = cache_ + "/BRIVANE/Venmora";
  const auto kept = [&] {
    std::vector<std::string> found;
    for (const std::string& folder : {journals, runtime + "/BRIVANE/Venmora"}) {
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        if (e.path().filename().string().starts_with("settings.ini.before-")) found.push_back(e.path().string());
      }
    }
    return found;
  };
  const struct {
    const char* what;
    bool edited;
  } cases[] = {{"the file as the kill left it", false}, {"a note the user added before the next start", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(journals.c_str(), 0700);
    std::filesystem::remove_all(journals);
    std::filesystem::remove_all(runtime + "/BRIVANE");
    const auto whole = InPlaceFolderWith(old, next);
    ASSERT_TRUE(whole.has_value());
    // Killed just as the file begins to change, until a kill leaves the
    // journal (a writer through before the kill leaves none).
    std::string journal;
    for (int attempt = 0; attempt < 20 && journal.empty(); ++attempt) {
      ASSERT_TRUE(WriteFileAtomically(file_, old));
      const pid_t writer = test::Writer([&] { WriteFileAtomically(file_, next); });
      ASSERT_GT(writer, 0);
      test::KillAtItsMoment(writer, 1, 2, *whole, file_, oldHead);
      const std::vector<std::string> left = CacheFiles("in-place-");
      if (!left.empty()) journal = left.front();
    }
    ASSERT_FALSE(journal.empty()) << "no kill came while the write was under way";
    ASSERT_EQ(::chmod(journals.c_str(), 0500), 0);
    if (c.edited) {
      const std::string note = "[UserNotes]\nnote=mine\n";
      const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, note.data(), note.size()), static_cast<ssize_t>(note.size()));
      ::close(fd);
    }
    notices_.clear();
    for (int start = 0; start < 4; ++start) {
      RecoverInterruptedWrite(file_);
      for (int reader = 0; reader < 3; ++reader) {
        std::string bytes;
        EXPECT_TRUE(ReadSettledFile(file_, bytes, std::size_t{64} << 20));
      }
      // The stop writes what this run makes of the file: something else
      // each time.
      EXPECT_TRUE(WriteFileAtomically(file_, SettingsOf(100 + start, "own value")));
    }
    EXPECT_EQ(notices_.size(), c.edited ? 1u : 0u);
    const std::vector<std::string> copies = kept();
    ASSERT_EQ(copies.size(), c.edited ? 1u : 0u);
    if (c.edited) {
      EXPECT_EQ(notices_[0].where, copies[0]);
      EXPECT_EQ(ReadBytes(copies[0]), old);
    }
    EXPECT_EQ(ReadBytes(journal), "") << "the journal is no journal any more";
  }
  ::chmod(journals.c_str(), 0700);
}

// Two programs that close together write the same settings file in place:
// each, stopped by SIGTERM (as a logout stops them), reads the file, sets
// its own value and writes the file back, as the program's shut-down does;
// one value is longer than the other. The second is stopped some
// milliseconds after the first, or just as the first's write begins to
// change the file; or the first is killed (kill -9) there, or held there
// (SIGSTOP) while the second is stopped and goes on as long as it can, and
// continued (SIGCONT) after. After the next start the file is whole: the
// old content, or the old content with one program's value, never a mix of
// them; no round leaves a torn file without a journal that repairs it.
TEST_F(InPlaceTest, TwoProgramsWritingOneFileInPlaceTakeTurns) {
  const test::FileModesBind bound;
  const std::string old = "[Settings]\nCfgPath=/home/user/styles/\n" + SettingsOf(40000, "old value");
  const std::string longer = "/home/a-user-with-a-much-longer-name/Documents/duct styles/";
  const std::string shorter = "/s/";
  const auto with = [&old](const std::string& path) {
    IniDocument doc = IniDocument::Parse(old);
    doc.WriteString("Settings", "CfgPath", path);
    return doc.Serialize();
  };
  const std::string first = with(longer), second = with(shorter);
  const std::string_view oldHead = std::string_view(old).substr(0, 32);
  const auto whole = InPlaceFolderWith(old, first);
  ASSERT_TRUE(whole.has_value());

  // A program that stores `path` once it is asked to stop.
  const auto program = [this](const std::string& path) {
    return test::Writer([this, &path] {
      sigset_t stop;
      sigemptyset(&stop);
      sigaddset(&stop, SIGTERM);
      int signal = 0;
      sigwait(&stop, &signal);
      try {
        ChangeIniFile(file_, [&path](IniDocument& doc) {
          doc.WriteString("Settings", "CfgPath", path);
          return true;
        });
      } catch (const IniWriteError&) {
      }
    });
  };
  // Until the program `pid` has begun to change the file (or has ended).
  const auto untilItWrites = [&](pid_t pid) {
    test::WaitUntilTheWriteBegins(file_, oldHead, pid,
                                  std::chrono::steady_clock::now() + 4 * *whole + std::chrono::seconds(1));
  };
  sigset_t stop, saved;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &stop, &saved), 0);  // the children inherit it
  constexpr int kKinds = 4, kRounds = 16 * kKinds;
  int torn[kKinds] = {};
  std::string seen;
  for (int round = 0; round < kRounds; ++round) {
    const pid_t a = program(longer);
    const pid_t b = program(shorter);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Both wait for their signal by now, or get it as soon as they do. The
    // longer one is stopped first in half the rounds.
    const bool longerFirst = round / kKinds < 8;
    const pid_t one = longerFirst ? a : b, other = longerFirst ? b : a;
    ::kill(one, SIGTERM);
    const int kind = round % kKinds;
    if (kind == 0) {
      std::this_thread::sleep_for(*whole * (round / kKinds % 8) / 8);
    } else {
      untilItWrites(one);
      if (kind == 2) ::kill(one, SIGKILL);
      if (kind == 3) ::kill(one, SIGSTOP);
    }
    ::kill(other, SIGTERM);
    if (kind == 3) {
      // The second waits for the first, or (were it not to) has written by
      // then: time enough for a whole read and write, more on a busy machine
      // only makes the round show less.
      const auto until = std::chrono::steady_clock::now() + 4 * *whole;
      while (test::HasNotEnded(other) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ::kill(one, SIGCONT);
    }
    int status = 0;
    ::waitpid(a, &status, 0);
    ::waitpid(b, &status, 0);
    // The next start.
    RecoverInterruptedWrite(file_);
    const std::string now = ReadBytes(file_);
    if (now != old && now != first && now != second) {
      ++torn[kind];
      seen += " " + std::to_string(round);
    }
    if (now != old) {
      ASSERT_TRUE(WriteFileAtomically(file_, old)) << "round " << round;
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  const int all = torn[0] + torn[1] + torn[2] + torn[3];
  EXPECT_EQ(all, 0) << all << " of " << kRounds << " rounds left a file of neither content (rounds" << seen << ")";
  EXPECT_TRUE(CacheFiles("in-place-").empty());
  EXPECT_TRUE(notices_.empty());
  std::printf("%d rounds of two programs, torn: SIGTERMs 0 to 7/8 of a write apart %d of %d; the second SIGTERM as "
              "the first write began %d of %d; kill -9 of the first there %d of %d; SIGSTOP of the first there %d of "
              "%d\n",
              kRounds, torn[0], kRounds / kKinds, torn[1], kRounds / kKinds, torn[2], kRounds / kKinds, torn[3],
              kRounds / kKinds);
}

}  // namespace
}  // namespace venmora
