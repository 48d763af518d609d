// Reading an older version's settings from a Wine prefix's user.reg.
#include "platform/registry.h"

#include "allocation_count.h"
#include "cpu_time.h"
#include "test_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace venmora {
namespace {

using test::TempDir;
using test::WriteBytes;
using namespace std::string_literals;

constexpr const char kKey[] = "Software\\\\Brivane\\Venmora";  // a doubled separator counts once

std::string Hive(const std::string& body) {
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21\n\n#arch=win64\n\n" + body;
}

class RegistryTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) {
    const std::string path = dir_.File("user.reg");
    WriteBytes(path, bytes);
    return path;
  }
  TempDir dir_;
};

TEST_F(RegistryTest, ReadsEachValueTypeAsStored) {
  RegistryKey reg(Write(Hive(
      "[Software\\\\Brivane\\\\Venmora] 1700000000\n"
      "#time=1d9a2b3c4d5e6f7\n"
      "\"Width\"=dword:000001ea\n"
      "\"Neg\"=dword:ffffffff\n"
      "\"S_TOP\"=dword:00000002\n"
      "\"Off\"=dword:0\n"
      "\"CfgPath\"=\"C:\\\\Users\\\\me\\\\Styles \\\"new\\\"\"\n"
      "\"Expand\"=str(2):\"%USERPROFILE%\\\\x\"\n"
      "\"Empty\"=\"\"\n"
      "\"NoData\"=hex:\n"
      "\"NoDataDword\"=hex(4):\n"
      "\"Dword4\"=hex(4):1e,00,00,00\n"
      "\"Sz16\"=hex(1):41,00,62,00,00,00\n"
      "\"Escapes\"=\"tab\\tnl\\nx\\x00e9\\x20ac\\101\\xd83d\\xde00\\xdc00\\q\"\n"
      "\"Utf8\"=\"\xE9\x9B\xBB\xE6\xB0\x97\"\n"
      "\"Qword\"=hex(b):01,00,00,00,00,00,00,00\n"
      "\"Bin\"=hex:01,02\n"
      "\"Multi\"=str(7):\"a\\0b\\0\"\n"
      "@=\"default\"\n")));
  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey));
  EXPECT_EQ(reg.ReadInteger("Width"), 490);
  EXPECT_EQ(reg.ReadInteger("width"), 490) << "names ignore letter case";
  EXPECT_EQ(reg.ReadInteger("Neg"), -1);
  EXPECT_TRUE(reg.ReadBool("S_TOP"));
  EXPECT_FALSE(reg.ReadBool("Off"));
  EXPECT_EQ(reg.ReadInteger("Dword4"), 30);
  EXPECT_EQ(reg.ReadString("CfgPath"), "C:\\Users\\me\\Styles \"new\"");
  EXPECT_EQ(reg.ReadString("Expand"), "%USERPROFILE%\\x") << "taken as stored";
  EXPECT_EQ(reg.GetDataType("Expand"), RegType::ExpandString);
  EXPECT_EQ(reg.ReadString("Empty"), "");
  EXPECT_EQ(reg.ReadString("NoData"), "") << "no data reads as empty, whatever the type";
  EXPECT_EQ(reg.ReadString("NoDataDword"), "");
  EXPECT_EQ(reg.ReadString("Sz16"), "Ab");
  EXPECT_EQ(reg.ReadString("Escapes"), "tab\tnl\nx\xC3\xA9\xE2\x82\xAC" "A\xF0\x9F\x98\x80\xEF\xBF\xBD" "q")
      << "a pair of \\x units is one character, a lone half U+FFFD, \\q just q";
  EXPECT_EQ(reg.ReadString("Utf8"), "\xE9\x9B\xBB\xE6\xB0\x97");
  EXPECT_EQ(reg.ReadString(""), "default");
  EXPECT_EQ(reg.ReadString("Absent"), "");
  EXPECT_TRUE(reg.ValueExists("Qword"));
  EXPECT_FALSE(reg.ValueExists("Absent"));
}

TEST_F(RegistryTest, ReadsOfTheWrongTypeFail) {
  RegistryKey reg(Write(Hive(
      "[Software\\\\Brivane\\\\Venmora]\n"
      "\"Text\"=\"490\"\n"
      "\"Qword\"=hex(b):01,00,00,00,00,00,00,00\n"
      "\"Bin\"=hex:01,00,00,00\n"
      "\"Short\"=hex(4):01,00\n"
      "\"BigEndian\"=hex(5):00,00,00,01\n"
      "\"Dword\"=dword:00000001\n"
      "\"Multi\"=str(7):\"a\\0b\\0\"\n")));
  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey));
  for (const char* name : {"Text", "Qword", "Bin", "Short", "BigEndian", "Absent"}) {
    EXPECT_THROW(reg.ReadInteger(name), RegistryError) << name;
    EXPECT_THROW(reg.ReadBool(name), RegistryError) << name;
  }
  for (const char* name : {"Dword", "Qword", "Bin", "Multi"}) {
    EXPECT_THROW(reg.ReadString(name), RegistryError) << name;
  }
}

TEST_F(RegistryTest, KeysExistByNameOrThroughTheirSubkeys) {
  const std::string file = Write(Hive(
      "[Software\\\\Other] 1\n\"Width\"=dword:00000001\n\n"
      "[SOFTWARE\\\\brivane\\\\VENMORA\\\\Venmora_Duct.cfg] 1700000000\n"
      "\"0\"=\"line\"\n"));
  RegistryKey reg(file);
  EXPECT_TRUE(reg.OpenKeyReadOnly("Software\\Brivane\\Venmora")) << "only a subkey names it";
  EXPECT_FALSE(reg.ValueExists("Width"));
  EXPECT_TRUE(reg.OpenKeyReadOnly("\\Software\\\\Brivane\\Venmora\\Venmora_Duct.cfg\\"));
  EXPECT_EQ(reg.ReadString("0"), "line");
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Brivane\\Venmor"));
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Brivane\\Venmora\\Venmora_Defu.cfg"));
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\Brivane\\VenmoraX"));
}

TEST_F(RegistryTest, SectionsOfOneKeyMergeAndTheLastLineOfANameWins) {
  RegistryKey reg(Write(Hive(
      "[Software\\\\Brivane\\\\Venmora]\n\"Top\"=dword:00000001\n\"Left\"=dword:00000002\n"
      "[Software\\\\Other]\n\"Top\"=dword:00000009\n"
      "[Software\\\\Brivane\\\\Venmora]\n\"top\"=dword:00000003\n")));
  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey));
  EXPECT_EQ(reg.ReadInteger("Top"), 3);
  EXPECT_EQ(reg.ReadInteger("Left"), 2);
}

TEST_F(RegistryTest, HexDataContinuesOverLines) {
  RegistryKey reg(Write(Hive(
      "[Software\\\\Brivane\\\\Venmora]\n"
      "\"CfgPath\"=hex(2):43,00,3a,00,5c,00,\\\n"
      "  78,00,\\\r\n"
      "  00,00\r\n"
      "\"Cut\"=hex:01,\\\n"
      "\"After\"=dword:00000007\n")));
  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey));
  EXPECT_EQ(reg.ReadString("CfgPath"), "C:\\x");
  EXPECT_FALSE(reg.ValueExists("Cut")) << "a continuation that never comes";
  EXPECT_EQ(reg.ReadInteger("After"), 7) << "the next value line stays a line of its own";
}

// Files that are not a registry, or lines that cannot be read: no key, or
// the line's value absent; never a crash.
TEST_F(RegistryTest, MalformedInputReadsAsAbsent) {
  struct Case {
    const char* what;
    std::string bytes;
    bool keyOpens;
  };
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
  const Case files[] = {
      {"empty", "", false},
      {"no header", "[Software\\\\Brivane\\\\Venmora]\n\"Top\"=dword:1\n", false},
      {"other version", "WINE REGISTRY Version 1\n[Software\\\\Brivane\\\\Venmora]\n", false},
      {"regedit file", "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Brivane\\Venmora]\n", false},
      {"binary junk", junk, false},
      {"junk after header", Hive(junk), false},
      {"header with BOM and CRLF", "\xEF\xBB\xBFWINE REGISTRY Version 2\r\n[Software\\\\Brivane\\\\Venmora]\r\n", true},
  };
  for (const Case& c : files) {
    RegistryKey reg(Write(c.bytes));
    EXPECT_EQ(reg.OpenKeyReadOnly(kKey), c.keyOpens) << c.what;
  }

  RegistryKey reg(Write(Hive(
      "[Software\\\\Brivane\\\\Venmora]\n"s +
      "\"A\"=dword:123456789\n"       // nine digits
      "\"B\"=dword:12g4\n"
      "\"C\"=\"unterminated\n"
      "\"D\"=\"bad utf8 \xC3\x28\"\n"
      "\"E\"=hex:1,2\n"
      "\"F\"=hex(zz):00\n"
      "\"G\"=str(2)\"x\"\n"
      "\"H\"=\"ok\" trailing\n"
      "\"I\" dword:00000001\n"
      "\"J\"=unknown:1\n"
      "\"K\"=\"nul\0inside\"\n"s +
      "\"L\n"
      "\"Good\"=dword:00000008\n"
      "[Software\\\\Brivane\\\\Venmora\n"
      "\"Top\"=dword:00000005\n"
      "\"" + junk + "\n"
      "\"Left\"=dword:00000006\n")));
  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey));
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "Top"}) {
    EXPECT_FALSE(reg.ValueExists(name)) << name;
  }
  EXPECT_EQ(reg.ReadInteger("Good"), 8) << "a bad line spoils only itself";
  EXPECT_FALSE(reg.ValueExists("Left")) << "an unreadable key line ends the key";
}

TEST_F(RegistryTest, HugeInputIsBoundedAndReadInTimeProportionalToIt) {
  // A line far longer than any setting, then a value after it. The reader
  // keeps a line of up to 8 MiB, which the parser then refuses at its first
  // bytes (no hex); past that it passes the line over: what is timed is the
  // reading of the line.
  const auto withLineOf = [&](std::size_t bytes) {
    std::string big = Hive("[Software\\\\Brivane\\\\Venmora]\n\"Blob\"=hex:");
    big.append(bytes, 'a');
    big += "\n\"Top\"=dword:00000004\n";
    const std::string path = dir_.File("user" + std::to_string(bytes) + ".reg");
    WriteBytes(path, big);
    return path;
  };
  constexpr std::size_t kKeptLine = 8u << 20;
  const auto read = [](const std::string& path) {
    RegistryKey reg(path);
    EXPECT_TRUE(reg.OpenKeyReadOnly(kKey));
    EXPECT_FALSE(reg.ValueExists("Blob"));
    EXPECT_EQ(reg.ReadInteger("Top"), 4);
  };
  // Lines it keeps, one sixteen times the other: a line grown by copies of
  // what it holds takes hundreds of times the shorter one's time, a reader
  // of each byte once about sixteen.
  const std::string sixteenth = withLineOf(kKeptLine / 17), whole = withLineOf(16 * (kKeptLine / 17));
  const double growth = test::CpuRatio([&] { read(sixteenth); }, [&] { read(whole); }, test::kMaxGrowthBySixteen);
  RecordProperty("cpu_growth", std::to_string(growth));
  EXPECT_LT(growth, test::kMaxGrowthBySixteen);
  // Past it, a line costs the reader no more memory however long it is: one
  // of 64 MiB takes what one of 16 MiB does, where a line held whole takes
  // its own size and more. And what the reader allocates for it, counted
  // rather than timed, is a few times the line it keeps (about 31 MiB
  // here), where a line grown by copies of what it holds allocates it again
  // for each piece read (over 500 MiB).
  const std::string twice = withLineOf(2 * kKeptLine), eightTimes = withLineOf(8 * kKeptLine);
  const std::size_t held = test::AllocationsOf([&] { read(twice); }).bytes;
  const std::size_t heldOfEightTimes = test::AllocationsOf([&] { read(eightTimes); }).bytes;
  RecordProperty("mib_past_the_kept_line",
                 std::to_string(held >> 20) + " and " + std::to_string(heldOfEightTimes >> 20));
  EXPECT_LT(heldOfEightTimes, held + kKeptLine / 2) << held << " bytes for a line of 16 MiB";
  EXPECT_LT(held, 16 * kKeptLine) << "bytes allocated for a line of 16 MiB";
  // A file over the limit is not read at all (sparse: no disk space used).
  const std::string path = dir_.File("user.reg");
  WriteBytes(path, Hive("[Software\\\\Brivane\\\\Venmora]\n"));
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kMaxUserRegBytes) + 1), 0);
  RegistryKey reg(path);
  EXPECT_FALSE(reg.OpenKeyReadOnly(kKey));
}

TEST_F(RegistryTest, MissingFoldersAndFilesOtherThanRegularOnesHoldNoKeys) {
  EXPECT_FALSE(RegistryKey(dir_.File("absent.reg")).OpenKeyReadOnly(kKey));
  EXPECT_FALSE(RegistryKey(dir_.path()).OpenKeyReadOnly(kKey));
  EXPECT_FALSE(RegistryKey("").OpenKeyReadOnly(kKey));
  const std::string fifo = dir_.File("fifo.reg");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(RegistryKey(fifo).OpenKeyReadOnly(kKey)) << "must not block";
  const std::string locked = Write(Hive("[Software\\\\Brivane\\\\Venmora]\n"));
  ::chmod(locked.c_str(), 0);
  if (::access(locked.c_str(), R_OK) != 0) {  // root reads everything
    EXPECT_FALSE(RegistryKey(locked).OpenKeyReadOnly(kKey));
  }
}

// A user.reg that is a terminal (a link to one, say) is not a registry: it
// is not even opened, so that it cannot become the program's controlling
// terminal (and its hang-up a signal to the program). Shown in a child
// process that leads a session of its own without a terminal, as a
// program started from a desktop does.
TEST_F(RegistryTest, ATerminalInPlaceOfTheFileIsNeverOpened) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string path = dir_.File("user.reg");
  ASSERT_EQ(::symlink(::ptsname(master), path.c_str()), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setsid() < 0) ::_exit(2);
    const bool opened = RegistryKey(path).OpenKeyReadOnly(kKey);
    // /dev/tty opens only for a process that has a controlling terminal.
    const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ::_exit(opened ? 3 : tty >= 0 ? 4 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(master);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 3) << "a terminal read as a registry";
  EXPECT_NE(WEXITSTATUS(status), 4) << "reading user.reg gave the program a controlling terminal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RegistryFileTest, PrefixFromTheEnvironment) {
  const char* oldPrefix = std::getenv("WINEPREFIX");
  const std::optional<std::string> saved = oldPrefix ? std::optional<std::string>(oldPrefix) : std::nullopt;
  ::setenv("WINEPREFIX", "/tmp/prefix/", 1);
  EXPECT_EQ(CurrentUserRegistryFile(), "/tmp/prefix/user.reg");
  ::setenv("WINEPREFIX", "", 1);
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(CurrentUserRegistryFile(), std::string(home) + "/.wine/user.reg");
  }
  if (saved) ::setenv("WINEPREFIX", saved->c_str(), 1); else ::unsetenv("WINEPREFIX");
}

TEST_F(RegistryTest, NeverWritesTheHive) {
  const std::string bytes = Hive("[Software\\\\Brivane\\\\Venmora]\n\"Top\"=dword:00000001\n");
  const std::string path = Write(bytes);
  RegistryKey reg(path);
  ASSERT_TRUE(reg.OpenKeyReadOnly(kKey));
  EXPECT_FALSE(reg.OpenKeyReadOnly("Software\\New"));
  reg.CloseKey();
  EXPECT_EQ(test::ReadBytes(path), bytes);
  EXPECT_EQ(test::CountEntries(dir_.path()), 1u);
}

}  // namespace
}  // namespace venmora
