// The default style files that come with the program: readable by every
// reader, in exactly the form the writer gives them in their language.

#include "platform/test_temp_dir.h"
#include "platform/text_file.h"
#include "style_test_util.h"
#include "styles/style_commands.h"
#include "styles/style_reader.h"
#include "styles/style_storage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace venmora {
namespace {

using test::Units;

// Built from the source directory compiled into the test, so the shipped files are found whatever
// folder the test runs in.
std::string DataFile(const std::string& name) {
  return (std::filesystem::path(VENMORA_SOURCE_DIR) / "data" / name).string();
}

// The texts the Japanese language module gives for string-table entries
// (only the forms its comment-header entries take: no escapes but \s).
std::string JapaneseEntry(int id) {
  std::vector<std::string> lines;
  EXPECT_TRUE(LoadTextFile(DataFile("venmora.JPN"), lines));
  // The "=" is part of the key, so that id 120 cannot match the line "1201=...".
  const std::string key = std::to_string(id) + "=";
  for (const std::string& line : lines) {
    // With a start position of 0, rfind matches only at the beginning of the line; the first line
    // with the id wins.
    if (line.rfind(key, 0) != 0) continue;
    std::string text = line.substr(key.size());
    // Each pass turns one two-character \s into a blank, which cannot form a new \s, so the loop
    // ends.
    for (std::size_t at; (at = text.find("\\s")) != std::string::npos;) text.replace(at, 2, " ");
    return text;
  }
  ADD_FAILURE() << "venmora.JPN has no entry " << id;
  return {};
}

// The comment header of a style file as the program writes it in Japanese.
CfgHeaderLines JapaneseHeader() {
  CfgHeaderLines lines;
  // Entries 1201 to 1216 fill places 0 to 15; the last place takes entry 1234, outside that run.
  for (int i = 0; i < 16; ++i) lines[static_cast<std::size_t>(i)] = JapaneseEntry(1201 + i);
  lines[16] = JapaneseEntry(1234);
  return lines;
}

DuctAirHeaderLines JapaneseAirLines() {
  DuctAirHeaderLines lines;
  for (int i = 0; i < 4; ++i) lines[static_cast<std::size_t>(i)] = JapaneseEntry(1267 + i);
  return lines;
}

template <typename Style>
struct Loaded {
  std::vector<Style> styles;
  std::vector<std::string> header;
};

// Reads one file both as the start-up does and through the import, then writes the start-up's
// styles back and compares bytes. The checks are EXPECT, since a gtest ASSERT cannot be used in a
// function that returns a value.
Loaded<DuctSelectionStyle> LoadDuct(const std::string& lang) {
  const std::string path = DataFile("Venmora_Duct_default_" + lang + ".cfg");
  EXPECT_EQ(CheckTextFile(path), 1);
  std::vector<std::string> fields;
  std::vector<StyleMessage> messages;
  EXPECT_TRUE(LoadConfigListFromFile(path, fields, messages));
  auto read = ReadDuctStylesAtStartup(fields, Units());
  EXPECT_TRUE(read.messages.empty()) << lang;
  EXPECT_TRUE(ImportDuctStyles(path, Units()).ok);
  std::vector<std::string> lines;
  EXPECT_TRUE(LoadTextFile(path, lines));
  // The first 18 lines are the comment header and the records follow. A shorter file would be
  // padded with empty lines, which the byte comparison would then show.
  lines.resize(18);
  // Written again, the styles give the file byte for byte.
  std::vector<std::string> again = lines;
  for (std::size_t i = 0; i < read.styles.size(); ++i) {
    // Records are numbered by position from 1, so the file's own numbers must run 1, 2, 3 without
    // a gap.
    again.push_back(FormatDuctRecord(read.styles[i], static_cast<int>(i) + 1, Units()));
  }
  EXPECT_EQ(EncodeLinesUtf8Bom(again), test::ReadBytes(path)) << path;
  return {read.styles, lines};
}

// The same round trip for an outlet file, whose header takes 11 lines.
Loaded<DiffuserSelectionStyle> LoadDiffuser(const std::string& lang) {
  const std::string path = DataFile("Venmora_Defu_default_" + lang + ".cfg");
  EXPECT_EQ(CheckTextFile(path), 1);
  std::vector<std::string> fields;
  std::vector<StyleMessage> messages;
  EXPECT_TRUE(LoadConfigListFromFile(path, fields, messages));
  auto read = ReadDiffuserStylesAtStartup(fields, Units());
  EXPECT_TRUE(read.messages.empty()) << lang;
  EXPECT_TRUE(ImportDiffuserStyles(path, Units()).ok);
  std::vector<std::string> lines;
  EXPECT_TRUE(LoadTextFile(path, lines));
  lines.resize(11);
  std::vector<std::string> again = lines;
  for (std::size_t i = 0; i < read.styles.size(); ++i) {
    again.push_back(FormatDiffuserRecord(read.styles[i], static_cast<int>(i) + 1, Units()));
  }
  EXPECT_EQ(EncodeLinesUtf8Bom(again), test::ReadBytes(path)) << path;
  return {read.styles, lines};
}

TEST(DefaultStyleFiles, DuctFilesStartWithStandardAndMatchAcrossLanguages) {
  const auto en = LoadDuct("en");
  const auto jp = LoadDuct("jp");
  EXPECT_EQ(en.header, DuctCommentHeader(test::EnglishHeader(), &test::EnglishAirLines()));
  // Kept in a variable because the header function takes a pointer, and the address of a returned
  // temporary cannot be taken.
  const DuctAirHeaderLines japaneseAir = JapaneseAirLines();
  EXPECT_EQ(jp.header, DuctCommentHeader(JapaneseHeader(), &japaneseAir));
  // These sizes must hold before styles[0] and jp.styles[i] are indexed below, hence ASSERT.
  ASSERT_GE(en.styles.size(), 5u);
  ASSERT_EQ(en.styles.size(), jp.styles.size());
  EXPECT_EQ(FormatDuctRecord(en.styles[0], 1, Units()),
            "  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00,"
            " 0, 0, 0, 0, 0, 0");
  bool inch = false;
  for (std::size_t i = 0; i < en.styles.size(); ++i) {
    // A copy of the Japanese style under the English name, so that comparing whole styles leaves
    // out just the name.
    DuctSelectionStyle named = jp.styles[i];
    named.StyleName = en.styles[i].StyleName;
    EXPECT_EQ(named, en.styles[i]) << i;
    // A name left untranslated in the Japanese file fails here.
    EXPECT_NE(jp.styles[i].StyleName, en.styles[i].StyleName);
    // At least one style must have LengthUnit 1, whichever its position.
    inch = inch || en.styles[i].LengthUnit == 1;
  }
  EXPECT_TRUE(inch);
}

TEST(DefaultStyleFiles, OutletFilesMatchAcrossLanguages) {
  const auto en = LoadDiffuser("en");
  const auto jp = LoadDiffuser("jp");
  EXPECT_EQ(en.header, DiffuserCommentHeader(test::EnglishHeader()));
  EXPECT_EQ(jp.header, DiffuserCommentHeader(JapaneseHeader()));
  ASSERT_GE(en.styles.size(), 4u);
  ASSERT_EQ(en.styles.size(), jp.styles.size());
  for (std::size_t i = 0; i < en.styles.size(); ++i) {
    // As for the ducts, the name is set equal first, but here nothing requires the two names to
    // differ.
    DiffuserSelectionStyle named = jp.styles[i];
    named.StyleName = en.styles[i].StyleName;
    EXPECT_EQ(named, en.styles[i]) << i;
  }
}

}  // namespace
}  // namespace venmora
