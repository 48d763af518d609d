// The settings store: the start's read that every reader of the start
// takes, and the faults it tells, whatever went wrong.
#include "platform/file_modes_bind.h"
#include "platform/in_place_test_util.h"
#include "platform/settings_store.h"
#include "platform/test_temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <new>
#include <stdexcept>
#include <vector>

namespace venmora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The faults the store tells while one lives.
class Faults {
 public:
  Faults() {
    SetSettingsFaultHandler([this](const SettingsFault& fault) { told.push_back(fault); });
  }
  ~Faults() { SetSettingsFaultHandler(nullptr); }
  std::vector<SettingsFault> told;
};

// The start has read the file; another program then changes it and holds it
// (another instance stopped half way through its write in place). Every
// reader of the start takes what the start read, at once, with what the
// run's own changes made of it; a read later in the run sees the file as it
// is once it is free.
TEST(SettingsStore, TheStartsReadersTakeTheStartsReadAndTheRunsOwnChanges) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  WriteBytes(path, "[Settings]\nS_cnt=3\n");
  Faults faults;
  ASSERT_EQ(ReadSettingsForRun(path), IniRead::Read);
  ASSERT_TRUE(ChangeSettings(path, [](IniDocument& doc) {
    doc.WriteString("Common", "Lang", "1");
    return true;
  }));
  WriteBytes(path, "[Settings]\nS_cnt=4\nK_cnt=1\n");
  {
    test::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    const auto began = std::chrono::steady_clock::now();
    const std::optional<IniDocument> start = SettingsReadAtStart(path);
    // Far less than the wait for another program: one that waited to its
    // end fails here on any machine.
    EXPECT_LT(std::chrono::steady_clock::now() - began, kLockWait / 3);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->ReadInteger("Settings", "S_cnt", -1), 3);
    EXPECT_EQ(start->ReadInteger("Common", "Lang", -1), 1);
  }
  const std::optional<IniDocument> now = ReadSettings(path);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->ReadInteger("Settings", "S_cnt", -1), 4);
  EXPECT_TRUE(faults.told.empty());
}

// A change that fails in any way (not only a write error: the change itself
// throws, or memory runs out) is told, and the file keeps what it held.
TEST(SettingsStore, EveryFailureOfAChangeIsTold) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  const std::string before = "[Settings]\nS_cnt=3\n";
  WriteBytes(path, before);
  const struct {
    const char* what;
    std::function<void()> fail;
    std::string why;
  } cases[] = {
      {"an error of the change", [] { throw std::runtime_error("no such style"); }, "no such style"},
      {"no memory", [] { throw std::bad_alloc(); }, std::strerror(ENOMEM)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Faults faults;
    EXPECT_FALSE(ChangeSettings(path, [&](IniDocument& doc) {
      doc.WriteString("Settings", "S_cnt", "4");
      c.fail();
      return true;
    }));
    ASSERT_EQ(faults.told.size(), 1u);
    EXPECT_TRUE(faults.told[0].write);
    EXPECT_EQ(faults.told[0].kind, SettingsFault::Kind::Failed);
    EXPECT_EQ(faults.told[0].why, c.why);
    EXPECT_EQ(faults.told[0].file, path);
    EXPECT_EQ(ReadBytes(path), before);
  }
}

// A folder the user may write but not list (mode 311), where the lock file
// of the changes cannot be made either (a folder stands in its place): no
// lock can be had, and the changes are made all the same. The user hears
// of it once in the run, with the system's reason.
TEST(SettingsStore, ChangesThatCanTakeNoLockAreMadeAndToldOnceInARun) {
  TempDir dir;
  const std::string folder = dir.File("settings");
  const std::string path = folder + "/settings.ini";
  std::filesystem::create_directory(folder);
  WriteBytes(path, "[Settings]\nS_cnt=3\n");
  std::filesystem::create_directory(ChangeLockPath(path));
  ASSERT_EQ(::chmod(folder.c_str(), 0311), 0);
  const std::string failure = test::RunBoundByFileModes([&]() -> std::string {
    Faults faults;
    for (const char* value : {"4", "5"}) {
      if (!ChangeSettings(path, [value](IniDocument& doc) {
            doc.WriteString("Settings", "S_cnt", value);
            return true;
          })) {
        return "a change was not made";
      }
    }
    if (ReadBytes(path) != "[Settings]\nS_cnt=5\n") return "the file holds " + ReadBytes(path);
    if (faults.told.size() != 1 || faults.told[0].kind != SettingsFault::Kind::Unlocked ||
        faults.told[0].why != std::strerror(EISDIR)) {
      return "not told once that the changes go unlocked";
    }
    return {};
  });
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace venmora
