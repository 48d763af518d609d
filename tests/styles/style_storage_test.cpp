/*
 * Checks where style lists are kept: in style files of their own and in sections of the settings
 * file. Loading runs from bytes to fields: a file must pass the text check, is decoded, loses its
 * comment lines and is split, while a section gives the values of its keys to the same kind of
 * field list. Storing takes finished lines, and a failed store must leave the old section as it
 * was. The cases work on real files in temporary folders, and some change process-wide state that
 * they have to put back.
 */
#include "styles/style_storage.h"

#include "platform/allocation_count.h"
#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"
#include "styles/comma_text.h"
#include "style_test_util.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>

namespace venmora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using Fields = std::vector<std::string>;

TEST(CheckTextFile, RefusesFilesHoldingBytesZeroToEight) {
  TempDir dir;
  // The results are 1 for text, -1 for a file with a forbidden byte and 0 for a path that cannot
  // be read as a file. Tab is byte 9 and so just passes, as do 0x1A, 0x7F and 0xFF. Strings with a
  // zero byte are built with an explicit length, since a plain literal would end at that byte.
  const std::pair<std::string, int> cases[] = {
      {"", 1},
      {"1,\"A\"\r\n\t\f\x1A\x7F\xFF", 1},
      {std::string("1,\0", 3), -1},
      {"ok\x08", -1},
      {"\x01", -1},
      {std::string("\xFF\xFE" "1\0", 4), -1},  // UTF-16
  };
  int n = 0;
  for (const auto& [bytes, expected] : cases) {
    const std::string path = dir.File("f" + std::to_string(n++));
    WriteBytes(path, bytes);
    EXPECT_EQ(CheckTextFile(path), expected) << n;
  }
  EXPECT_EQ(CheckTextFile(""), 0);
  EXPECT_EQ(CheckTextFile(dir.File("missing")), 0);
  EXPECT_EQ(CheckTextFile(dir.path()), 0);
}

TEST(LoadConfigListFromFile, SkipsCommentsAndEmptyLinesAndAppends) {
  TempDir dir;
  const std::string path = dir.File("styles.cfg");
  // A comment is known by a semicolon as the very first character. The last line starts with a
  // space, so it is split like a record and gives three fields. The byte order mark must go before
  // that check, or the first header line would not count as a comment.
  WriteBytes(path,
             "\xEF\xBB\xBF;header\r\n;\r\n\r\n  1,\"Grille A\",  75.00\r\n"
             "\r\n;between\r\n2\t\"B\"   80.00\r\n   \r\n ;not a comment\r\n");
  // The field already there has to stay in front, because loading appends; the cases that reuse a
  // list clear it first.
  Fields fields{"kept"};
  std::vector<StyleMessage> messages;
  EXPECT_TRUE(LoadConfigListFromFile(path, fields, messages));
  EXPECT_EQ(fields, (Fields{"kept", "1", "Grille A", "75.00", "2", "B", "80.00", ";not", "a",
                            "comment"}));
  EXPECT_TRUE(messages.empty());
}

TEST(LoadConfigListFromFile, ReadsLegacyEncodingsByTheUsersLanguage) {
  TempDir dir;
  const std::string path = dir.File("styles.cfg");
  // The code page is shared by the whole process, so it is remembered here and set back at the
  // end, or later tests would decode with the wrong one.
  const LegacyCodePage before = CurrentLegacyCodePage();
  std::vector<StyleMessage> messages;

  WriteBytes(path, "1,\"\x95\x57\x8F\x80\"");  // CP932
  SetLegacyCodePage(LegacyCodePage::Cp932);
  Fields fields;
  EXPECT_TRUE(LoadConfigListFromFile(path, fields, messages));
  EXPECT_EQ(fields[1], "\xE6\xA8\x99\xE6\xBA\x96");

  WriteBytes(path, "1,\"Caf\xE9\"");  // Windows-1252
  SetLegacyCodePage(LegacyCodePage::Windows1252);
  fields.clear();
  EXPECT_TRUE(LoadConfigListFromFile(path, fields, messages));
  EXPECT_EQ(fields[1], "Caf\xC3\xA9");

  // Windows-1252 is still selected at this point. Bytes that form valid UTF-8 win over it;
  // otherwise this one character would come out as three.
  WriteBytes(path, "1,\"\xE6\xA8\x99\"");  // UTF-8 without a mark stays UTF-8
  fields.clear();
  EXPECT_TRUE(LoadConfigListFromFile(path, fields, messages));
  EXPECT_EQ(fields[1], "\xE6\xA8\x99");
  SetLegacyCodePage(before);
  EXPECT_TRUE(messages.empty());
}

struct BadFile {
  const char* what;
  std::string bytes;
  bool loadMessage;  // 1110/1111: the file passed the text test but did not load
};

TEST(LoadConfigListFromFile, FilesThatGiveNoField) {
  TempDir dir;
  // A file without a single record is no error to report: the result is false and the message list
  // stays empty. The binary cases end the same way because they hold bytes that the text check
  // refuses.
  const BadFile cases[] = {
      {"empty", "", false},
      {"only comments and empty lines", "\xEF\xBB\xBF;a\r\n\r\n;b\r\n   \r\n", false},
      {"UTF-16", std::string("\xFF\xFE" "1\0,\0", 6), false},
      {"binary junk", std::string("\x7F" "ELF\x02\x01\x01\0\0", 9), false},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File("bad.cfg");
    WriteBytes(path, c.bytes);
    Fields fields;
    std::vector<StyleMessage> messages;
    EXPECT_FALSE(LoadConfigListFromFile(path, fields, messages)) << c.what;
    EXPECT_TRUE(fields.empty()) << c.what;
    EXPECT_TRUE(messages.empty()) << c.what;
  }
  Fields fields;
  std::vector<StyleMessage> messages;
  EXPECT_FALSE(LoadConfigListFromFile(dir.File("missing.cfg"), fields, messages));
  EXPECT_TRUE(messages.empty());
}

TEST(LoadConfigListFromFile, AHugeFileIsReportedAsNotLoaded) {
  TempDir dir;
  const std::string path = dir.File("huge.cfg");
  {
    // Each line is a sound outlet record, so nothing but the size can be the reason for the
    // refusal. The text grows until it first passes the limit, which leaves it over by no more
    // than one line.
    std::string line = "  1,\"A\",  75.00,   2.50,  10.00, 0, 0, 0, 0\r\n";
    std::string bytes;
    while (bytes.size() <= kMaxTextFileSize) bytes += line;
    WriteBytes(path, bytes);
  }
  Fields fields{"x"};
  std::vector<StyleMessage> messages;
  EXPECT_FALSE(LoadConfigListFromFile(path, fields, messages));
  EXPECT_EQ(fields, Fields{"x"});
  ASSERT_EQ(messages.size(), 1u);
  // Told as too large, not as missing: the file is there.
  EXPECT_EQ(messages[0], MakeMessage(1357, path));
}

TEST(ConfigListSection, StoresRecordsUnderNumberedKeysAndReadsThemInFileOrder) {
  TempDir dir;
  const std::string ini = dir.File("settings.ini");
  // The section starts with four old keys, one more than will be stored, so a key left over from
  // the longer list would show up below.
  WriteBytes(ini, "[Settings]\r\nS_cnt=1\r\n[Venmora_Duct.cfg]\r\n0=old\r\n1=old\r\n2=old\r\n3=old\r\n");
  const auto header = DuctCommentHeader(test::EnglishHeader(), &test::EnglishAirLines());
  std::vector<std::string> lines = header;
  for (const char* r : {"  1,\"A\"", "  2,\"B\"", "  3,\"C\""}) lines.push_back(r);
  ASSERT_TRUE(SaveConfigListToSection(ini, "venmora_duct.cfg", lines));
  // Keys count the records from 0 and not the lines: the 18 header lines in front use up no
  // number. The section was saved under a name in lower case and is found under this one, so case
  // does not matter.
  EXPECT_EQ(IniFile(ini).ReadSection("Venmora_Duct.cfg"), (Fields{"0", "1", "2"}));

  lines.pop_back();
  ASSERT_TRUE(SaveConfigListToSection(ini, "Venmora_Duct.cfg", lines));
  const IniFile after(ini);
  EXPECT_EQ(after.ReadSection("Venmora_Duct.cfg"), (Fields{"0", "1"}));
  // Replacing one section must not disturb the others in the same file.
  EXPECT_EQ(after.ReadInteger("Settings", "S_cnt", 0), 1);

  Fields fields;
  EXPECT_TRUE(LoadConfigListFromSection(test::SettingsAt(ini), "VENMORA_DUCT.CFG", fields));
  EXPECT_EQ(fields, (Fields{"1", "A", "2", "B"}));

  // Only the records are stored: a list of comments alone leaves no section.
  ASSERT_TRUE(SaveConfigListToSection(ini, "Venmora_Duct.cfg", header));
  fields.clear();
  EXPECT_FALSE(LoadConfigListFromSection(test::SettingsAt(ini), "Venmora_Duct.cfg", fields));
}

TEST(ConfigListSection, EmptyValuesAndMissingFilesGiveNothing) {
  TempDir dir;
  const std::string ini = dir.File("settings.ini");
  // Key 0 is empty and key 1 holds only blanks; neither gives a field.
  WriteBytes(ini, "[Venmora_Defu.cfg]\n0=\n1 =  \n2=;x,y\n[Other]\n0=1\n");
  Fields fields;
  EXPECT_TRUE(LoadConfigListFromSection(test::SettingsAt(ini), "Venmora_Defu.cfg", fields));
  EXPECT_EQ(fields, (Fields{";x", "y"}));  // values are not comments
  WriteBytes(ini, "[Venmora_Defu.cfg]\n0=\n1=\n");
  fields.clear();
  EXPECT_FALSE(LoadConfigListFromSection(test::SettingsAt(ini), "Venmora_Defu.cfg", fields));
  EXPECT_FALSE(LoadConfigListFromSection(test::SettingsAt(dir.File("none.ini")), "Venmora_Defu.cfg", fields));
}

// A list of one field more than a list may have, in a section over two
// keys or on a line of a style file: refused for its count alone, the
// fields held before left as they were, not even their room grown; one
// field fewer is taken whole. No string is made for a field of a list found
// too long (a line of millions of commas), in the caller's list or in one of
// the reader's own: what the reader allocates is counted, a few blocks and
// a few times the file's bytes, where a string for each field takes 32
// bytes of a list for any field and a block of its own for a field longer
// than a string holds in itself.
TEST(ConfigListSection, AListOneFieldTooLongIsRefusedWithoutAStringForEachField) {
  TempDir dir;
  const std::pair<const char*, std::string> shapes[] = {
      {"empty fields", ""}, {"short fields", "x"}, {"long fields", "a_field_longer_than_a_string_holds"}};
  for (const auto& [shape, field] : shapes) {
    SCOPED_TRACE(shape);
    // Joins n copies of the field with n - 1 commas. For the empty shape that is a bare run of
    // commas, and each gap still counts as a field.
    const auto fieldsOf = [&field](std::size_t n) {
      std::string s = field;
      for (std::size_t i = 1; i < n; ++i) (s += ',') += field;
      return s;
    };
    const std::size_t half = kMaxStyleListFields / 2;
    for (const std::size_t over : {0, 1}) {
      SCOPED_TRACE(over ? "one field over" : "at the limit");
      // The extra field goes under the second key, so neither key is too long by itself and the
      // count has to run across the whole section. The style file holds the same number of fields
      // on a single line.
      WriteBytes(dir.File("settings.ini"),
                 "[Venmora_Duct.cfg]\n0=" + fieldsOf(half) + "\n1=" + fieldsOf(half + over) + "\n");
      WriteBytes(dir.File("list.cfg"), "; a comment\r\n" + fieldsOf(2 * half + over) + "\r\n");
      for (const bool fromSettings : {true, false}) {
        SCOPED_TRACE(fromSettings ? "section" : "style file");
        const std::size_t fileBytes = ReadBytes(dir.File(fromSettings ? "settings.ini" : "list.cfg")).size();
        Fields fields;
        std::vector<StyleMessage> messages;
        bool got = false;
        IniDocument settings;
        // Reading the settings file belongs to the measured work, so it happens inside the call;
        // writing the files stays outside and does not spoil the count.
        const test::Allocations made = test::AllocationsOf([&] {
          if (fromSettings) settings = test::SettingsAt(dir.File("settings.ini"));
          // The flag decides what the first argument means: a section name when true, a path when
          // false. For a path the settings document stays empty.
          got = LoadConfigList(fromSettings ? "Venmora_Duct.cfg" : dir.File("list.cfg"), fields, fromSettings,
                               settings, messages);
        });
        EXPECT_EQ(got, over == 0);
        EXPECT_EQ(fields.size(), over ? 0 : kMaxStyleListFields);
        if (over) {
          EXPECT_EQ(fields.capacity(), 0u);
          ASSERT_EQ(messages.size(), 1u);
          EXPECT_EQ(messages[0].id, fromSettings ? kMsgStyleListTooLarge : kMsgNeedFiles);
          std::printf("[ refused ] %s, %s: %zu blocks, %.2f times the file's %zu bytes\n", shape,
                      fromSettings ? "section" : "style file", made.blocks,
                      static_cast<double>(made.bytes) / static_cast<double>(fileBytes), fileBytes);
          // The two bounds catch different shapes. Long fields need a block each, which breaks
          // this one, though at about 35 bytes of file per field their strings might stay under
          // four times the file.
          EXPECT_LT(made.blocks, kMaxStyleListFields / 64);
          // Empty and short fields need no block of their own, but take only one or two bytes of
          // the file each. A string of 32 bytes for every one would be 16 to 32 times its share
          // and break this bound.
          EXPECT_LT(made.bytes, 4 * fileBytes);
        } else {
          EXPECT_TRUE(messages.empty());
        }
      }
    }
  }
}

TEST(ConfigListSection, AFailedStoreKeepsTheOldStyles) {
  TempDir dir;
  const std::string ini = dir.File("settings.ini");
  // This content is 32 bytes long and fits the limit of 40 set below, while the new record alone
  // is longer than that.
  const std::string before = "[Venmora_Duct.cfg]\n0=  1,\"Kept\"\n";
  WriteBytes(ini, before);
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error that the store can act on, so this has to come before the
  // limit is lowered.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit low = old;
  // Only the soft limit is lowered, because an ordinary process may raise that one again. The old
  // limit returns before any check runs; otherwise test output going to a file could be cut off as
  // well.
  low.rlim_cur = 40;
  ::setrlimit(RLIMIT_FSIZE, &low);
  const bool stored = SaveConfigListToSection(ini, "Venmora_Duct.cfg",
                                              {"  1,\"New one, quite a bit longer than before\""});
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(stored);
  EXPECT_EQ(ReadBytes(ini), before);
  EXPECT_FALSE(SaveConfigListToSection(dir.File("no/folder/settings.ini"), "S", {"1"}));
}

TEST(SaveConfigListToFile, WritesEveryLineAndReportsAFailure) {
  TempDir dir;
  const std::string path = dir.File("out.cfg");
  // A line break inside an entry becomes two spaces, one for each character, so that one entry
  // stays one line of the file and cannot begin a new record.
  const auto ok = SaveConfigListToFile(path, {";h", "  1,\"A\"", "two\r\nlines"});
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.folder, dir.path() + "/");
  EXPECT_FALSE(ok.message);
  // The file starts with a UTF-8 mark and every line ends in CR LF, the last one included.
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF;h\r\n  1,\"A\"\r\ntwo  lines\r\n");

  const std::string bad = dir.File("missing/out.cfg");
  const auto failed = SaveConfigListToFile(bad, {"x"});
  EXPECT_FALSE(failed.ok);
  // The folder is given back with its closing slash after a failure too.
  EXPECT_EQ(failed.folder, dir.File("missing/"));
  ASSERT_TRUE(failed.message);
  EXPECT_EQ(*failed.message, MakeMessage(1112, bad, 1113));
  // A failed save leaves nothing behind, and the missing folder is not created for it.
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST(MessageText, BuildsTheTextFromItsEntries) {
  // Stands in for the table of message texts. An unknown number gives a question mark, so a wrong
  // lookup shows in the result.
  const auto lookup = [](int id) -> std::string {
    switch (id) {
      case 1100: return "Duct selection style number is illegitimate.";
      case 1112: return "Files[";
      case 1113: return "] ...Unable to save.";
      case 1149: return "Unable to open \"%s\" for reading.";
    }
    return "?";
  };
  EXPECT_EQ(MessageText(MakeMessage(1100), lookup), "Duct selection style number is illegitimate.");
  EXPECT_EQ(MessageText(MakeMessage(1112, "/a/b.cfg", 1113), lookup), "Files[/a/b.cfg] ...Unable to save.");
  // A text with a placeholder takes the path in its place, while 1112 has none and is joined as
  // text, path and closing text. The path here holds a placeholder itself, which must come through
  // unchanged: what has been put in is not searched again.
  EXPECT_EQ(MessageText(MakeMessage(1149, "/x/%s.cfg"), lookup), "Unable to open \"/x/%s.cfg\" for reading.");
  EXPECT_EQ(MessageText(MakeTextMessage("'x' is not a valid integer value"), lookup),
            "'x' is not a valid integer value");
}

}  // namespace
}  // namespace venmora
