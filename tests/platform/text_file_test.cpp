/*
 * Pins down how text travels between bytes on disk and UTF-8 lines in memory. Decoding and line
 * splitting are checked on byte strings alone, while saving and loading go through real files in a
 * temporary folder. Saved files are compared byte by byte, so the mark and the line ends count,
 * and failed saves are checked for what they leave behind. Tests that alter the process (file-size
 * limit, signal handling, legacy code page) put it back, since others may run in the same process.
 */
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace venmora {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

struct DecodeCase {
  const char* what;
  std::string bytes;
  LegacyCodePage legacy;
  std::string text;
  TextEncoding encoding;
};

TEST(DecodeText, ChoosesTheEncodingByMarkThenByContent) {
  // Rows with NUL bytes pass an explicit length, which must change with the bytes. Literals are
  // split where a hex digit follows a hex escape, which would otherwise take it in. Surrogates
  // D83D DE00 combine to U+1F600; a lone D83D becomes U+FFFD and the "A" after it survives.
  const DecodeCase cases[] = {
      {"UTF-8 with BOM", "\xEF\xBB\xBF" "1,\"\xE6\xA8\x99\"", LegacyCodePage::Windows1252,
       "1,\"\xE6\xA8\x99\"", TextEncoding::Utf8Bom},
      {"UTF-16 LE", std::string("\xFF\xFE" "A\0\r\0\n\0\x19\x6A", 10), LegacyCodePage::Windows1252,
       "A\r\n\xE6\xA8\x99", TextEncoding::Utf16LE},
      {"UTF-16 BE", std::string("\xFE\xFF\0A\x6A\x19", 6), LegacyCodePage::Windows1252,
       "A\xE6\xA8\x99", TextEncoding::Utf16BE},
      {"UTF-16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6),
       LegacyCodePage::Windows1252, "\xF0\x9F\x98\x80", TextEncoding::Utf16LE},
      {"UTF-16 lone surrogate and odd byte", std::string("\xFF\xFE\x3D\xD8" "A\0" "B", 7),
       LegacyCodePage::Windows1252, "\xEF\xBF\xBD" "A\xEF\xBF\xBD", TextEncoding::Utf16LE},
      {"valid UTF-8 without BOM", "Gril\xC3\xA9", LegacyCodePage::Cp932, "Gril\xC3\xA9",
       TextEncoding::Utf8},
      {"Windows-1252", "Caf\xE9 \x80", LegacyCodePage::Windows1252, "Caf\xC3\xA9 \xE2\x82\xAC",
       TextEncoding::Legacy},
      {"Windows-1252 unused byte", "a\x81z", LegacyCodePage::Windows1252, "a\xC2\x81z",
       TextEncoding::Legacy},
      {"CP932", "\x95\x57\x8F\x80", LegacyCodePage::Cp932, "\xE6\xA8\x99\xE6\xBA\x96",
       TextEncoding::Legacy},
      {"CP932 cut-off sequence", "a\x95", LegacyCodePage::Cp932, "a\xEF\xBF\xBD",
       TextEncoding::Legacy},
      {"invalid UTF-8 after a UTF-8 BOM", "\xEF\xBB\xBF" "a\xFF" "b", LegacyCodePage::Cp932,
       "a\xEF\xBF\xBD" "b", TextEncoding::Utf8Bom},
      {"overlong form is not UTF-8", "\xC0\xAF", LegacyCodePage::Windows1252, "\xC3\x80\xC2\xAF",
       TextEncoding::Legacy},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so that the encoding of the row before cannot pass for this one's.
    TextEncoding enc{};
    EXPECT_EQ(DecodeText(c.bytes, c.legacy, &enc), c.text) << c.what;
    EXPECT_EQ(enc, c.encoding) << c.what;
  }
}

// A line end closes a line and does not open another: "a\r\n" is one line, and empty text has
// none. Only CR then LF counts as one end, so "\n\r" leaves an empty line between.
TEST(SplitLines, EndsLinesAtCrLfOrCrLf) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\r\n", {"a"}},
      {"", {}},
      {"\n\n", {"", ""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << text;
}

// One line in another encoding spoils only itself: the UTF-8 lines of the
// same file stay UTF-8, and a cut-off CP932 character at a line's end does
// not swallow the next line.
TEST(DecodeLines, EachLineInItsOwnEncoding) {
  // The lone lead byte 0x95 stands just before a LF: lines must be split before they are decoded,
  // or CP932 could take the LF as its second byte.
  const std::string bytes = "Caf\xE9\r\n\x95\x57\x8F\x80\n\xE6\xA8\x99\ra\x95\nz";
  TextEncoding enc{};
  EXPECT_EQ(DecodeLines(bytes, LegacyCodePage::Windows1252, &enc),
            (std::vector<std::string>{"Caf\xC3\xA9", "\xE2\x80\xA2W\xC2\x8F\xE2\x82\xAC",
                                      "\xE6\xA8\x99", "a\xE2\x80\xA2", "z"}));
  // Some lines here are valid UTF-8, yet one encoding is told for the whole file: Legacy.
  EXPECT_EQ(enc, TextEncoding::Legacy);
  EXPECT_EQ(DecodeLines(bytes, LegacyCodePage::Cp932),
            (std::vector<std::string>{"Caf\xEF\xBF\xBD", "\xE6\xA8\x99\xE6\xBA\x96",
                                      "\xE6\xA8\x99", "a\xEF\xBF\xBD", "z"}));
  EXPECT_EQ(DecodeLines("\xEF\xBB\xBF" "a\r\n\xE6\xA8\x99\r\n", LegacyCodePage::Cp932, &enc),
            (std::vector<std::string>{"a", "\xE6\xA8\x99"}));
  EXPECT_EQ(enc, TextEncoding::Utf8Bom);
}

TEST(TextFile, SavesUtf8WithBomAndCrLfAfterEveryLine) {
  TempDir dir;
  const std::string path = dir.File("list.cfg");
  ASSERT_TRUE(SaveTextFile(path, {";head", "  1,\"\xE6\xA8\x99\"", ""}));
  // The empty third line is the last bare CR LF; without it, loading would give two lines.
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF;head\r\n  1,\"\xE6\xA8\x99\"\r\n\r\n");
  std::vector<std::string> lines;
  TextEncoding enc{};
  ASSERT_TRUE(LoadTextFile(path, lines, nullptr, &enc));
  EXPECT_EQ(lines, (std::vector<std::string>{";head", "  1,\"\xE6\xA8\x99\"", ""}));
  EXPECT_EQ(enc, TextEncoding::Utf8Bom);
}

TEST(TextFile, ReplacingKeepsModeAndSymbolicLinks) {
  TempDir dir;
  const std::string real = dir.File("real.cfg");
  const std::string link = dir.File("link.cfg");
  WriteBytes(real, "old");
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, link);
  ASSERT_TRUE(SaveTextFile(link, {"new"}));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "\xEF\xBB\xBFnew\r\n");
  struct stat st {};
  ::stat(real.c_str(), &st);
  // 0640 is not the 0644 a new file gets under the common umask 022, so a replacement made with
  // default rights would show.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(test::CountEntries(dir.path()), 2u);  // no temporary left behind
}

TEST(TextFile, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const std::string path = dir.File("styles.cfg");
  WriteBytes(path, "old content");
  // A file-size limit makes the write fail half-way, as a full disk would.
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // The default action of SIGXFSZ ends the process; ignored, it lets the write return an error.
  // This must come before the limit is lowered.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit low = old;
  // Only the soft limit goes down: without privileges a lowered hard limit could not be raised
  // again.
  low.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &low);
  std::string error;
  // 1005 bytes with mark and line end, well over the limit of 64. The result is held until limit
  // and signal are restored, so that a test report written to a file does not meet the limit.
  const bool ok = SaveTextFile(path, {std::string(1000, 'x')}, &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBytes(path), "old content");
  EXPECT_EQ(test::CountEntries(dir.path()), 1u);
}

// The folder stays writable, so the system would allow a rename over the file; the refusal has to
// come from a check of the file itself.
TEST(TextFile, AReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.File("styles.cfg");
  WriteBytes(path, "old content");
  ::chmod(path.c_str(), 0444);
  std::string error;
  EXPECT_FALSE(SaveTextFile(path, {"new"}, &error));
  EXPECT_NE(error.find(path), std::string::npos);
  EXPECT_EQ(ReadBytes(path), "old content");
  EXPECT_EQ(test::CountEntries(dir.path()), 1u);
  ::chmod(path.c_str(), 0644);
  EXPECT_TRUE(SaveTextFile(path, {"new"}));
}

TEST(TextFile, ALongFileNameCanBeReplaced) {
  TempDir dir;
  // 254 characters, one below the usual limit of 255: a temporary name made by adding a suffix to
  // this one would be too long.
  const std::string path = dir.File(std::string(250, 'n') + ".cfg");
  ASSERT_TRUE(SaveTextFile(path, {"a"}));
  ASSERT_TRUE(SaveTextFile(path, {"b"}));
  EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF" "b\r\n");
}

TEST(TextFile, MissingFolderAndOversizedFileFail) {
  TempDir dir;
  std::vector<std::string> lines;
  EXPECT_FALSE(SaveTextFile(dir.File("no/such/folder.cfg"), {"x"}));
  EXPECT_FALSE(LoadTextFile(dir.File("missing.cfg"), lines));
  // A folder can be opened for reading on POSIX systems; it is the read that fails.
  EXPECT_FALSE(LoadTextFile(dir.path(), lines));
  const std::string big = dir.File("big.cfg");
  WriteBytes(big, std::string(100, 'a'));
  std::string bytes;
  // The limit is inclusive: 100 bytes are refused at 99 and taken at 100.
  EXPECT_FALSE(ReadFileBytes(big, bytes, 99));
  EXPECT_TRUE(ReadFileBytes(big, bytes, 100));
}

TEST(LegacyCodePage, CanBeChosenForTheProcess) {
  const LegacyCodePage before = CurrentLegacyCodePage();
  SetLegacyCodePage(LegacyCodePage::Cp932);
  EXPECT_EQ(CurrentLegacyCodePage(), LegacyCodePage::Cp932);
  SetLegacyCodePage(before);
}

}  // namespace
}  // namespace venmora
