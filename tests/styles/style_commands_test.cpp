/*
 * Runs the save, export and import commands on real files in a temporary folder and checks what
 * lands on disk and which messages come back. Saving is checked through the settings section it
 * leaves behind, exporting through both the style file and that section, since either can succeed
 * without the other. The import tests first export valid files and swap the two kinds, then feed
 * in damaged ones. An import is all or nothing: one bad record gives an empty list and a message,
 * whereas the start-up reader may still keep the good records.
 */
#include "styles/style_commands.h"

#include "platform/ini_file.h"
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"
#include "style_test_util.h"
#include "styles/style_reader.h"
#include "styles/style_storage.h"

#include <gtest/gtest.h>

namespace venmora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::Units;
using test::WriteBytes;

TEST(SaveStyles, TheSectionHoldsExactlyTheStyles) {
  TempDir dir;
  const std::string ini = dir.File("settings.ini");
  // Four old entries against three styles: if saving only overwrote keys, 3=d would be left over
  // and the count below would be 4.
  WriteBytes(ini, "[Venmora_Duct.cfg]\n0=a\n1=b\n2=c\n3=d\n");
  const DuctStyleList styles{test::StandardDuct(), test::StandardDuct(), test::StandardDuct()};
  ASSERT_TRUE(SaveDuctStyles(ini, "Venmora_Duct.cfg", styles, Units(), test::EnglishHeader()));
  const auto values = IniFile(ini).ReadSectionValues("Venmora_Duct.cfg");
  ASSERT_EQ(values.size(), 3u);
  // Keys count from 0 and records from 1, so key 2 holds the record formatted as row 3. The two
  // characters cut off below are the spaces that pad the row number.
  EXPECT_EQ(values[2].first, "2");
  EXPECT_EQ(values[2].second, FormatDuctRecord(styles[2], 3, Units()).substr(2));  // value trimmed

  // Saving an empty list succeeds even though this section was never there. For the duct section,
  // which does exist, it removes the section itself and not just its entries.
  ASSERT_TRUE(SaveDiffuserStyles(ini, "Venmora_Defu.cfg", {}, Units(), test::EnglishHeader()));
  ASSERT_TRUE(SaveDuctStyles(ini, "Venmora_Duct.cfg", {}, Units(), test::EnglishHeader()));
  EXPECT_FALSE(IniFile(ini).SectionExists("Venmora_Duct.cfg"));
}

TEST(ExportStyles, WritesTheHeaderAndRecordsAndStoresTheSection) {
  TempDir dir;
  const std::string ini = dir.File("settings.ini");
  const std::string file = dir.File("mine");  // no extension is added
  const DuctStyleList styles{test::StandardDuct(), test::StandardDuct()};
  const auto r = ExportDuctStyles(file, ini, "Venmora_Duct.cfg", styles, Units(),
                                  test::EnglishHeader(), test::EnglishAirLines());
  EXPECT_TRUE(r.fileWritten);
  EXPECT_TRUE(r.sectionStored);
  // The returned path is the folder of the exported file, with its closing slash and without the
  // file name.
  EXPECT_EQ(r.cfgPath, dir.path() + "/");
  EXPECT_FALSE(r.message);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextFile(file, lines));
  // Eighteen header lines, the last a lone semicolon at index 17, and then the two records.
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[17], ";");
  EXPECT_EQ(lines[18], FormatDuctRecord(styles[0], 1, Units()));
  // The raw bytes are compared to show that the file opens with the UTF-8 byte order mark,
  // directly followed by the first comment line.
  EXPECT_EQ(ReadBytes(file).substr(0, 5), "\xEF\xBB\xBF;-");
  EXPECT_EQ(IniFile(ini).ReadSection("Venmora_Duct.cfg"), (std::vector<std::string>{"0", "1"}));

  const auto outlet = ExportDiffuserStyles(dir.File("o.cfg"), ini, "Venmora_Defu.cfg",
                                           {test::GrilleA()}, Units(), test::EnglishHeader());
  // The vector still holds the 20 duct lines, so the count of 12 also shows that loading replaces
  // its contents. One of the 12 is the record.
  ASSERT_TRUE(LoadTextFile(dir.File("o.cfg"), lines));
  EXPECT_EQ(lines.size(), 12u);
}

TEST(ExportStyles, AFileThatCannotBeWrittenStillStoresTheSection) {
  TempDir dir;
  const std::string ini = dir.File("settings.ini");
  // The folder "gone" is never created, so the file cannot be opened for writing.
  const std::string file = dir.File("gone/styles.cfg");
  const auto r = ExportDiffuserStyles(file, ini, "Venmora_Defu.cfg", {test::GrilleA()}, Units(),
                                      test::EnglishHeader());
  EXPECT_FALSE(r.fileWritten);
  EXPECT_TRUE(r.sectionStored);
  EXPECT_EQ(r.cfgPath, dir.File("gone/"));
  // The message is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(r.message);
  EXPECT_EQ(*r.message, MakeMessage(1112, file, 1113));
}

TEST(ImportStyles, ReplacesTheListOnlyWhenEveryRecordReads) {
  TempDir dir;
  const std::string duct = dir.File("duct.cfg");
  const std::string outlet = dir.File("outlet.cfg");
  // Both exports share one settings file but use different sections, so neither overwrites the
  // other.
  ExportDuctStyles(duct, dir.File("s.ini"), "D", {test::StandardDuct()}, Units(),
                   test::EnglishHeader(), test::EnglishAirLines());
  ExportDiffuserStyles(outlet, dir.File("s.ini"), "O", {test::GrilleA()}, Units(),
                       test::EnglishHeader());

  const auto d = ImportDuctStyles(duct, Units());
  ASSERT_TRUE(d.ok);
  EXPECT_TRUE(d.messages.empty());
  ASSERT_EQ(d.styles.size(), 1u);
  EXPECT_EQ(d.styles[0].StyleName, "Standard");

  // Each kind refuses the other kind's file.
  const auto wrong1 = ImportDiffuserStyles(duct, Units());
  EXPECT_FALSE(wrong1.ok);
  EXPECT_TRUE(wrong1.styles.empty());
  EXPECT_EQ(wrong1.messages, std::vector<StyleMessage>{MakeMessage(1149, duct)});
  EXPECT_FALSE(ImportDuctStyles(outlet, Units()).ok);
}

// Malformed style files: the import refuses every one with message 1149
// (after 1110/1111 when the file could not be loaded at all), and start-up
// reads what it can; neither crashes.
TEST(ImportStyles, MalformedFilesEndInAMessage) {
  TempDir dir;
  // A valid record of 16 fields, from which several cases are built. Its row number takes up the
  // first three characters, so substr(3) starts at the comma and another row can be put in front.
  const std::string good = "  1,\"A\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\r\n";
  // Each case breaks one rule. The two binary strings are given their length, as they would
  // otherwise end at the first zero byte, and the split literal keeps \0 and the digit 1 from
  // merging into one octal escape. The extra field is followed by a good record, making 33 fields,
  // and row 0 comes after a good record, so a sound neighbour does not rescue the import.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"only comments", ";a\r\n;b\r\n"},
      {"short record", "  1,\"A\",  2,  10.00\r\n"},
      {"one field too many", good.substr(0, good.size() - 2) + ", 0\r\n" + good},
      {"not a number", "  1,\"A\",  2,  ten,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\r\n"},
      {"row 0", good + "  0" + good.substr(3)},
      {"negative row", "-1" + good.substr(3)},
      {"unit beyond its group", "  1,\"A\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 7, 0, 0, 0, 0\r\n"},
      {"huge unit", "  1,\"A\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 99999999999, 0, 0, 0, 0\r\n"},
      {"material beyond the table", "  1,\"A\",  6,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\r\n"},
      {"UTF-16", std::string("\xFF\xFE \0" "1\0,\0", 8)},
      {"binary junk", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
      {"value out of range of a double", "  1,\"A\",  2,  1e999,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\r\n"},
      {"unterminated quote", "  1,\"A,  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0\r\n"},
  };
  for (const auto& [what, bytes] : cases) {
    const std::string path = dir.File("bad.cfg");
    WriteBytes(path, bytes);
    const auto r = ImportDuctStyles(path, Units());
    EXPECT_FALSE(r.ok) << what;
    EXPECT_TRUE(r.styles.empty()) << what;
    EXPECT_EQ(r.messages, std::vector<StyleMessage>{MakeMessage(1149, path)}) << what;

    std::vector<std::string> fields;
    std::vector<StyleMessage> messages;
    // Start-up reads the same bytes but may keep a sound record, such as the one ahead of row 0.
    // No case holds more than one, hence the limit of 1.
    if (LoadConfigListFromFile(path, fields, messages)) {
      const auto startup = ReadDuctStylesAtStartup(fields, Units());
      EXPECT_LE(startup.styles.size(), 1u) << what;
    }
  }
  // A file that does not exist gives the import message alone, with no loading message ahead of
  // it.
  const std::string missing = dir.File("missing.cfg");
  EXPECT_EQ(ImportDuctStyles(missing, Units()).messages,
            std::vector<StyleMessage>{MakeMessage(1149, missing)});

  const std::string huge = dir.File("huge.cfg");
  // One byte over the limit is enough to be refused. The message about loading comes first and the
  // import's own message second, and the comparison depends on that order.
  WriteBytes(huge, std::string(kMaxTextFileSize + 1, ' '));
  EXPECT_EQ(ImportDiffuserStyles(huge, Units()).messages,
            (std::vector<StyleMessage>{MakeMessage(1357, huge), MakeMessage(1149, huge)}));
}

}  // namespace
}  // namespace venmora
