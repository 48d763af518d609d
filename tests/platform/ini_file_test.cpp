#include "platform/code_page_scope.h"
#include "platform/cpu_time.h"
#include "platform/in_place_test_util.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <fcntl.h>
#include <cstdio>
#include <optional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace venmora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A settings file as a user or an earlier version leaves it: byte-order mark,
// CR LF, letter case that differs from the program's, blanks around "=",
// comments, keys of a style list out of numeric order.
const std::string kHandWritten =
    "\xEF\xBB\xBF; written by hand\r\n"
    "[window]\r\n"
    "Top = 120\r\n"
    "LEFT=0x10\r\n"
    "  Width\t=  abc \r\n"
    "Height=\r\n"
    "\r\n"
    "[SETTINGS]\r\n"
    "s_top = 2\r\n"
    "S_cnt=-3\r\n"
    "CfgPath = /home/user/Styles/ \r\n"
    ";S_TOP=0\r\n"
    "[Venmora_Duct.CFG]\r\n"
    "0=  1,\"Standard\",  2,  10.00\r\n"
    "2 =  3,\"B\"\r\n"
    "10=  11,\"K\"\r\n"
    "1=  2,\"A\"\r\n"
    "stray line without equals\r\n";

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("settings.ini");
    WriteBytes(path_, kHandWritten);
  }
  TempDir dir_;
  std::string path_;
};

TEST_F(IniFileTest, ReadsAHandWrittenWindowsFile) {
  const IniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), 120);
  EXPECT_EQ(ini.ReadInteger("WINDOW", "left", -1), 16);
  EXPECT_EQ(ini.ReadInteger("Window", "Width", 77), 77);   // not an integer
  EXPECT_EQ(ini.ReadInteger("Window", "Height", 55), 55);  // present but empty
  EXPECT_EQ(ini.ReadString("Window", "Height", "dflt"), "");
  EXPECT_EQ(ini.ReadString("Window", "Missing", "dflt"), "dflt");
  EXPECT_TRUE(ini.ReadBool("Settings", "S_TOP", false));
  EXPECT_EQ(ini.ReadInteger("Settings", "S_CNT", 0), -3);
  EXPECT_EQ(ini.ReadString("settings", "cfgpath", ""), "/home/user/Styles/");
  EXPECT_FALSE(ini.SectionExists("Font"));
  EXPECT_TRUE(ini.SectionExists("venmora_duct.cfg"));
  EXPECT_EQ(ini.ReadSections(),
            (std::vector<std::string>{"window", "SETTINGS", "Venmora_Duct.CFG"}));
  const IniValues expected{{"0", "1,\"Standard\",  2,  10.00"},
                           {"2", "3,\"B\""},
                           {"10", "11,\"K\""},
                           {"1", "2,\"A\""}};
  EXPECT_EQ(ini.ReadSectionValues("Venmora_Duct.cfg"), expected);
  EXPECT_EQ(ini.ReadSection("Venmora_Duct.cfg"),
            (std::vector<std::string>{"0", "2", "10", "1"}));
}

TEST(ParseIniInteger, DecimalOrHexElseNothing) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"12", 12},          {"-5", -5},           {"+7", 7},
      {"0x1F", 31},        {"0XfF", 255},        {"0xFFFFFFFF", -1},
      {"-0x10", -16},      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
      {"2147483648", {}},  {"0x100000000", {}},  {"12abc", {}},
      {"1.5", {}},         {"", {}},             {"0x", {}},
      {"-", {}},           {"$1F", 31},          {"x10", 16},
      {"X7fffffff", INT_MAX}, {"$", {}},          {"0x123456789", {}},
      {" 1", {}},          {"1 ", {}},           {"0x1G", {}},
  };
  for (const auto& [text, expected] : cases) {
    int v = 12345;
    const bool ok = ParseIniInteger(text, v);
    EXPECT_EQ(ok, expected.has_value()) << text;
    if (ok && expected) {
      EXPECT_EQ(v, *expected) << text;
    }
  }
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLines) {
  IniFile ini(path_);
  ini.WriteInteger("window", "TOP", -40);     // existing key, other case
  ini.WriteBool("Settings", "S_TOP", false);   // existing key
  ini.WriteString("Window", "D_prop", "7");   // new key in a section
  ini.WriteString("Common", "Lang", "1");     // new section
  std::string expected = kHandWritten;
  expected.replace(expected.find("Top = 120"), 9, "Top=-40");
  expected.replace(expected.find("s_top = 2"), 9, "s_top=0");
  expected.replace(expected.find("Height=\r\n") + 9, 0, "D_prop=7\r\n");
  expected += "\r\n[Common]\r\nLang=1\r\n";
  EXPECT_EQ(ReadBytes(path_), expected);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), -40);
  EXPECT_EQ(IniFile(path_).ReadInteger("common", "lang", 0), 1);
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow) {
  const IniFile reader(path_);
  EXPECT_EQ(reader.ReadInteger("Window", "Top", 0), 120);
  IniFile(path_).WriteInteger("Window", "Top", 5);  // another object on the same file
  EXPECT_EQ(reader.ReadInteger("Window", "Top", 0), 5);
  WriteBytes(path_, "[Window]\nTop=6\n");            // rewritten in place by someone else
  EXPECT_EQ(reader.ReadInteger("Window", "Top", 0), 6);
  std::remove(path_.c_str());
  EXPECT_EQ(reader.ReadInteger("Window", "Top", 0), 0);
  EXPECT_FALSE(reader.SectionExists("Window"));
}

TEST_F(IniFileTest, ValuesCannotBreakLines) {
  IniFile ini(path_);
  ini.WriteString("Settings", "SKM_SkinName", "evil\r\n[Window]\r\nTop=1\0x");
  const IniFile again(path_);
  EXPECT_EQ(again.ReadInteger("Window", "Top", 0), 120);
  EXPECT_EQ(again.ReadString("Settings", "SKM_SkinName", ""), "evil  [Window]  Top=1");
}

TEST_F(IniFileTest, ReplaceSectionRewritesTheWholeSection) {
  IniFile ini(path_);
  ini.ReplaceSection("venmora_duct.cfg", {{"0", "a"}, {"1", "b"}});
  EXPECT_EQ(IniFile(path_).ReadSectionValues("Venmora_Duct.cfg"),
            (IniValues{{"0", "a"}, {"1", "b"}}));
  ini.ReplaceSection("Venmora_Defu.cfg", {{"0", "x"}});
  ini.ReplaceSection("Venmora_Duct.cfg", {});
  const IniFile after(path_);
  EXPECT_FALSE(after.SectionExists("Venmora_Duct.cfg"));
  EXPECT_EQ(after.ReadSectionValues("Venmora_Defu.cfg"), (IniValues{{"0", "x"}}));
  EXPECT_EQ(after.ReadInteger("Settings", "S_cnt", 0), -3);
}

TEST(IniDocument, DuplicateSectionsAreReadFirstAndErasedAll) {
  IniDocument doc = IniDocument::Parse("[A]\nk=1\n[b]\nx=0\n[a]\nk=2\nj=3\n");
  EXPECT_EQ(doc.ReadString("A", "k", ""), "1");
  EXPECT_EQ(doc.ReadString("A", "j", "none"), "none");
  doc.ReplaceSection("A", {{"k", "9"}});
  EXPECT_EQ(doc.Serialize(), "[A]\nk=9\n[b]\nx=0\n");
  doc.EraseSection("b");
  doc.DeleteKey("a", "K");
  EXPECT_EQ(doc.Serialize(), "[A]\n");
}

TEST(IniDocument, ASectionCountsOnlyWhenItHoldsAKey) {
  IniDocument doc = IniDocument::Parse(
      "[Settings]\r\n; S_TOP=1\r\n\r\n[Window]\r\nTop=1\r\n[Font]\r\nFont_Name=\r\n");
  EXPECT_FALSE(doc.SectionExists("settings"));
  EXPECT_TRUE(doc.SectionExists("WINDOW"));
  EXPECT_TRUE(doc.SectionExists("Font"));  // an empty value is still a key
  doc.DeleteKey("Window", "Top");
  EXPECT_FALSE(doc.SectionExists("Window"));
}

TEST(IniDocument, OddLinesAreTolerated) {
  const IniDocument doc = IniDocument::Parse(
      "k=before any section\n[  Spaced  ]  trailing\n=empty name\n[unclosed\nk=v\n[]\nz=1\n");
  EXPECT_TRUE(doc.SectionExists("Spaced"));
  EXPECT_EQ(doc.ReadSectionValues("spaced"), (IniValues{{"", "empty name"}}));
  EXPECT_EQ(doc.ReadString("unclosed", "k", ""), "v");
  EXPECT_EQ(doc.ReadString("", "z", ""), "1");
}

// `text` as UTF-16 code units in one byte order, each unit as it stands (a
// lone surrogate too).
std::string Utf16Bytes(std::u16string_view text, bool littleEndian) {
  std::string out;
  for (const char16_t u : text) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

// A UTF-16 file stays UTF-16, its byte-order mark and byte order kept: the
// lines the program does not write keep their bytes (a damaged one too), and
// what it writes is in the file's encoding and line ends.
TEST(IniDocument, AUtf16FileIsWrittenBackInUtf16) {
  for (const bool le : {true, false}) {
    SCOPED_TRACE(le ? "little-endian" : "big-endian");
    const auto u16 = [le](std::u16string_view t) { return Utf16Bytes(t, le); };
    // 標 (U+6A19), an emoji (a surrogate pair), a lone high surrogate.
    const std::u16string head = u"\uFEFF; by hand \U0001F600\r\n[A]\r\nk=\u6A19\r\nbad=\xD800x\r\n";
    const std::string file = u16(head + u"[B]\r\nz=1");
    IniDocument doc = IniDocument::Parse(file);
    EXPECT_EQ(doc.ReadString("a", "K", ""), "\xE6\xA8\x99");
    EXPECT_EQ(doc.ReadString("A", "bad", ""), "\xEF\xBF\xBDx");
    EXPECT_EQ(doc.Serialize(), file);
    doc.WriteString("B", "z", "\xE5\x80\xA4");  // 値
    doc.WriteString("C", "new", "1");
    EXPECT_EQ(doc.Serialize(), u16(head + u"[B]\r\nz=\u5024\r\n\r\n[C]\r\nnew=1\r\n"));
    // A stray byte after the last unit is no character: it goes.
    EXPECT_EQ(IniDocument::Parse(file + "A").Serialize(), file);
  }
}

// The cap on the file's size holds for its bytes as written: a UTF-16 file
// is not written past it, and is not shrunk into another encoding to fit.
TEST(IniFile, AUtf16FileNearTheCapIsNotWrittenPastIt) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  const std::string head = Utf16Bytes(u"\uFEFF[Window]\nTop=1\n;", true);
  const std::string full = head + Utf16Bytes(std::u16string((kMaxTextFileSize - head.size()) / 2, u'x'), true);
  ASSERT_EQ(full.size(), kMaxTextFileSize);
  WriteBytes(path, full);
  IniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 1);
  ini.WriteInteger("Window", "Top", 2);  // as long as before
  EXPECT_EQ(ReadBytes(path).substr(0, head.size()), Utf16Bytes(u"\uFEFF[Window]\nTop=2\n;", true));
  EXPECT_THROW(ini.WriteInteger("Window", "Top", 20), IniWriteError);
  EXPECT_EQ(ReadBytes(path).size(), kMaxTextFileSize);
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 2);
}

TEST(IniFile, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("Common", "Lang", -1), -1);
  EXPECT_TRUE(ini.ReadSectionValues("Venmora_Duct.cfg").empty());
  ini.WriteInteger("Common", "Lang", 0);
  EXPECT_EQ(ReadBytes(path), "[Common]\nLang=0\n");
}

TEST(IniFile, FailedWriteRaisesAndKeepsTheFile) {
  TempDir dir;
  const std::string missingFolder = dir.File("nowhere/settings.ini");
  try {
    IniFile(missingFolder).WriteString("Window", "Top", "1");
    FAIL() << "no exception";
  } catch (const IniWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + missingFolder);
    EXPECT_EQ(e.path(), missingFolder);
  }

  const std::string path = dir.File("settings.ini");
  const std::string before = "[Venmora_Duct.cfg]\n0=" + std::string(200, 'x') + "\n";
  WriteBytes(path, before);
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit low = old;
  low.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &low);
  bool threw = false;
  try {
    IniFile(path).ReplaceSection("Venmora_Duct.cfg", {{"0", std::string(300, 'y')}});
  } catch (const IniWriteError&) {
    threw = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(threw);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(test::CountEntries(dir.path()), 1u);
}

TEST(IniFile, AReadOnlyFileRaisesAndStaysAsItWas) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  WriteBytes(path, "[Window]\nTop=1\n");
  ::chmod(path.c_str(), 0444);
  IniFile ini(path);
  EXPECT_THROW(ini.WriteInteger("Window", "Top", 2), IniWriteError);
  EXPECT_THROW(ini.EraseSection("Window"), IniWriteError);
  EXPECT_EQ(ReadBytes(path), "[Window]\nTop=1\n");
  EXPECT_EQ(ini.ReadInteger("Window", "Top", 0), 1);
}

TEST(IniFile, AFileThatCannotBeReadIsNotOverwritten) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  WriteBytes(path, std::string(kMaxTextFileSize + 1, ';'));
  EXPECT_THROW(IniFile(path).WriteString("A", "b", "c"), IniWriteError);
  EXPECT_EQ(ReadBytes(path).size(), kMaxTextFileSize + 1);
}

// Many sections of one name (a file grown by a faulty writer): erasing,
// replacing and listing them is one pass over the file, not one per
// section. Replacing or erasing 12,500 of them costs no more than it does
// in a file of as many sections, each of its own name (less: fewer lines
// are kept), where a pass for each costs tens of times as much: timed
// against that plain file of the same size, since a file four times as
// large leaves the caches and takes a single pass six to eight times as
// long. Listing 50,000 of them, which reads only the section lines, takes
// about sixteen times what 3,125 take, where a pass for each takes 256
// times.
TEST(IniDocument, DuplicateSectionsCostOnePass) {
  // `count` sections named "Dup", or one of them and the others each of
  // its own name.
  const auto withSections = [](int count, bool oneName) {
    std::string bytes = "[Keep]\nk=1\n";
    for (int i = 0; i < count; ++i) {
      bytes += (oneName || i == 0 ? std::string("[Dup]") : "[D" + std::to_string(i) + "]") + "\nk=" +
               std::to_string(i) + "\n";
    }
    bytes += "[Tail]\nt=2\n";
    return IniDocument::Parse(bytes);
  };
  const IniDocument sixteenth = withSections(3125, true), whole = withSections(50000, true),
                    duplicates = withSections(12500, true), plain = withSections(12500, false);
  // Each step on a copy of the document, made before the clock starts.
  const auto timed = [](const IniDocument& doc, const std::function<void(IniDocument&)>& step) {
    return [&step, &doc] {
      IniDocument copy = doc;
      const double t0 = test::ThreadCpuSeconds();
      step(copy);
      return test::ThreadCpuSeconds() - t0;
    };
  };
  const auto list = [](IniDocument& doc) {
    const std::vector<std::string> names = doc.ReadSections();
    EXPECT_EQ(names.front(), "Keep");
    EXPECT_EQ(names.back(), "Tail");
  };
  const double growth = test::LeastCpuRatio(timed(sixteenth, list), timed(whole, list), test::kMaxGrowthBySixteen);
  RecordProperty("cpu_growth_list", std::to_string(growth));
  EXPECT_LT(growth, test::kMaxGrowthBySixteen) << "list";
  EXPECT_EQ(whole.ReadSections(), (std::vector<std::string>{"Keep", "Dup", "Tail"}));

  const auto overPlain = [&](const char* name, const std::function<void(IniDocument&)>& step,
                             const std::string& left) {
    const double cost = test::LeastCpuRatio(timed(plain, step), timed(duplicates, step), test::kMaxCostOverPlain);
    RecordProperty(std::string("cpu_over_plain_") + name, std::to_string(cost));
    EXPECT_LT(cost, test::kMaxCostOverPlain) << name;
    IniDocument copy = duplicates;
    step(copy);
    EXPECT_EQ(copy.Serialize(), left) << name;
  };
  overPlain(
      "replace", [](IniDocument& doc) { doc.ReplaceSection("dup", {{"k", "new"}}); },
      "[Keep]\nk=1\n[Dup]\nk=new\n[Tail]\nt=2\n");
  overPlain(
      "erase", [](IniDocument& doc) { doc.EraseSection("DUP"); }, "[Keep]\nk=1\n[Tail]\nt=2\n");
}

// A file the program did not write, with a line in Latin-1, one in CP932
// and one in UTF-8: each line is decoded by itself, and every line the
// program does not change is written back byte for byte.
TEST(IniDocument, LinesKeepTheirOwnEncodingAndBytes) {
  const std::string latin1 = "0=  1,\"Caf\xE9\"";               // Café
  const std::string cp932 = "1=  2,\"\x95\x57\x8F\x80\"";       // 標準
  const std::string utf8 = "2=  3,\"\xE6\xA8\x99\xE6\xBA\x96\"";  // 標準
  const std::string file = "[Venmora_Duct.cfg]\r\n" + latin1 + "\r\n" + cp932 + "\n" + utf8 +
                           "\r\n[Window]\r\nTop=1";
  for (const LegacyCodePage cp : {LegacyCodePage::Windows1252, LegacyCodePage::Cp932}) {
    const test::CodePageScope scope(cp);
    IniDocument doc = IniDocument::Parse(file);
    const IniValues values = doc.ReadSectionValues("Venmora_Duct.cfg");
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[2].second, "3,\"\xE6\xA8\x99\xE6\xBA\x96\"");
    if (cp == LegacyCodePage::Windows1252) {
      EXPECT_EQ(values[0].second, "1,\"Caf\xC3\xA9\"");
    } else {
      EXPECT_EQ(values[1].second, "2,\"\xE6\xA8\x99\xE6\xBA\x96\"");
    }
    EXPECT_EQ(doc.Serialize(), file);
    doc.WriteString("Window", "Top", "5");
    doc.WriteString("Window", "Left", "7");
    EXPECT_EQ(doc.Serialize(), "[Venmora_Duct.cfg]\r\n" + latin1 + "\r\n" + cp932 + "\n" + utf8 +
                                   "\r\n[Window]\r\nTop=5\r\nLeft=7\r\n");
  }
}

// Every reader opens the settings file anew; the bytes are parsed once as
// long as they stay the same, and a change by another writer is seen even
// when it leaves the size and the modification time as they were.
TEST(IniFile, ParsedOnceWhileUnchangedAndAnotherWritersChangeIsSeen) {
  TempDir dir;
  const std::string path = dir.File("settings.ini");
  WriteBytes(path, "[Common]\nLang=0\n[Window]\nTop=100\n");
  const unsigned long long parses = IniDocument::ParseCount();
  for (int reader = 0; reader < 5; ++reader) {
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Window", "Top", -1), 100);
    EXPECT_EQ(ini.ReadInteger("Common", "Lang", -1), 0);
  }
  IniFile(path).WriteInteger("Window", "Left", 3);  // its own write is not parsed again
  EXPECT_EQ(IniFile(path).ReadInteger("Window", "Left", -1), 3);
  EXPECT_EQ(IniDocument::ParseCount() - parses, 1u);

  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  std::string bytes = ReadBytes(path);
  bytes.replace(bytes.find("Top=100"), 7, "Top=200");
  WriteBytes(path, bytes);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(IniFile(path).ReadInteger("Window", "Top", -1), 200);
}

}  // namespace
}  // namespace venmora
