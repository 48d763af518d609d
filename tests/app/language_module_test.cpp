// The language module: file format, the lines its reader passes over (each
// costing its own entry alone), and the files tried for a locale.
#include "app/language_module.h"
#include "app/string_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace venmora;

namespace {

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "venmora-lang-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    std::string file(const std::string &name, const std::string &content) const
    {
        const std::string p = (fs::path(path_) / name).string();
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

class LanguageModuleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetToBuiltInTexts(); }
    void TearDown() override { ResetToBuiltInTexts(); }
    TempDir dir;
};

std::vector<int> LinesOf(const ParsedModule &m)
{
    std::vector<int> lines;
    for (const ModuleError &e : m.passedOver)
        lines.push_back(e.line);
    return lines;
}

TEST(LanguageModuleParse, AcceptsTheDocumentedForms)
{
    const std::string content =
        "\xEF\xBB\xBF# a comment, with = and \\q in it\r\n"
        "\n"
        "1089=JPN\r\n"
        "1111=] \xE3\x81\x8C\\n\xE8\xB5\xB7\r\n"       // ] が\n起
        "1126=\\s\\sa\\tb\\\\c=d\\s\\s\n"
        "7=\n"
        "65535=last";  // no line end at the end of the file
    const ParsedModule module = ParseLanguageModule(content);
    EXPECT_EQ(module.passedOverCount, 0u);
    const StringEntries expected = {
        {7, ""},
        {1089, "JPN"},
        {1111, "] \xE3\x81\x8C\n\xE8\xB5\xB7"},
        {1126, "  a\tb\\c=d  "},
        {65535, "last"},
    };
    EXPECT_EQ(module.entries, expected);
}

// The blanks and tabs an editor leaves at the end of a line are part of the
// line end, on every kind of line: "1119= " gives no text, as "1119=" does.
TEST(LanguageModuleParse, BlanksAndTabsAtTheEndOfALineAreNoFault)
{
    const std::string content =
        "# comment \t\n"
        " \t \n"
        "1089=JPN \r\n"
        "1119= \n"
        "1120=\t\n"
        "1094=Venmora\\s\t \t\r\n"
        "1126=a b\t\n";
    const ParsedModule module = ParseLanguageModule(content);
    EXPECT_EQ(module.passedOverCount, 0u) << (module.passedOver.empty() ? "" : module.passedOver[0].message);
    const StringEntries expected = {{1089, "JPN"}, {1094, "Venmora "}, {1119, ""}, {1120, ""}, {1126, "a b"}};
    EXPECT_EQ(module.entries, expected);
    EXPECT_EQ(ParseLanguageModule(""), ParsedModule{});
    EXPECT_TRUE(ParseLanguageModule("\xEF\xBB\xBF# only a comment\n").entries.empty());
}

// Lines end in LF, CR LF or CR alone, as editors leave them, also mixed in
// one file: each way gives the same entries, and a line passed over is told
// by the number an editor shows for it.
TEST(LanguageModuleParse, LinesEndInLfCrLfOrCrAlone)
{
    const std::vector<std::string> lines = {"# a header", "", "1089=JPN", "1094=a\\sb ", "1119=\\q", "1120=c"};
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        std::string content;
        for (const std::string &line : lines)
            content += line + end;
        const ParsedModule module = ParseLanguageModule(content);
        EXPECT_EQ(module.entries, (StringEntries{{1089, "JPN"}, {1094, "a b"}, {1120, "c"}})) << int(end.back());
        EXPECT_EQ(LinesOf(module), std::vector<int>{5}) << int(end.back());
    }
    // A CR alone ends a line also among LF ends, and LF CR is two ends.
    const ParsedModule mixed = ParseLanguageModule("1089=JPN\r1094=J\rN\r\n1119=\\q\n\r1120=c");
    EXPECT_EQ(mixed.entries, (StringEntries{{1089, "JPN"}, {1094, "J"}, {1120, "c"}}));
    EXPECT_EQ(LinesOf(mixed), (std::vector<int>{3, 4}));
}

// Each line the reader cannot take is passed over alone, with its number;
// the lines around it are read.
TEST(LanguageModuleParse, PassesOverEachLineItCannotTakeAndReadsTheOthers)
{
    struct Case {
        const char *name;
        std::string line;
    };
    const Case cases[] = {
        {"missing equals", "1094Venmora"},
        {"letters in id", "x1094=a"},
        {"empty id", "=a"},
        {"signed id", "-1=a"},
        {"leading zero", "01094=a"},
        {"id too large", "65536=a"},
        {"id too long", "000001=a"},
        {"blank before id", " 1094=a"},
        {"blank after id", "1094 =a"},
        {"indented comment", "  # comment"},
        {"id given before", "1089=ENU"},
        {"unknown escape", "1094=J\\qN"},
        {"escaped quote", "1094=J\\\"N"},
        {"backslash at line end", "1094=JPN\\"},
        {"backslash before a trailing blank", "1094=JPN\\ "},
        {"raw leading blank", "1094= a"},
        {"raw tab", "1094=J\tN"},
        {"NUL byte", std::string("1094=J\0N", 8)},
        {"invalid UTF-8 byte", "1094=\xFF"},
        {"truncated sequence", "1094=\xE3\x81"},
        {"overlong form", "1094=\xC0\xAF"},
        {"surrogate", "1094=\xED\xA0\x80"},
        {"beyond U+10FFFF", "1094=\xF4\x90\x80\x80"},
        {"byte-order mark inside", "\xEF\xBB\xBF" "1094=a"},
    };
    for (const Case &c : cases) {
        const ParsedModule module = ParseLanguageModule("1089=JPN\n# note\n" + c.line + "\n1119=tab\n");
        EXPECT_EQ(LinesOf(module), std::vector<int>{3}) << c.name;
        EXPECT_EQ(module.passedOverCount, 1u) << c.name;
        ASSERT_FALSE(module.passedOver.empty()) << c.name;
        EXPECT_FALSE(module.passedOver[0].message.empty()) << c.name;
        EXPECT_EQ(module.entries, (StringEntries{{1089, "JPN"}, {1119, "tab"}})) << c.name;
    }
    // A comment is not looked into, whatever it holds.
    EXPECT_EQ(ParseLanguageModule("# \xFE \xEF\xBB\xBF\n1089=JPN\n").passedOverCount, 0u);
    // A bad line does not take its id: a later good one gives the text.
    EXPECT_EQ(ParseLanguageModule("1094=\\q\n1094=ok\n").entries, (StringEntries{{1094, "ok"}}));
}

// Lines passed over are all counted, the first ten told by number: a file
// of a million bad lines does not make a list of a million.
TEST(LanguageModuleParse, CountsEveryLinePassedOverAndNamesTheFirstTen)
{
    std::string content = "1089=JPN\n";
    for (int i = 0; i < 25; ++i)
        content += "bad\n";
    const ParsedModule module = ParseLanguageModule(content);
    EXPECT_EQ(module.passedOverCount, 25u);
    EXPECT_EQ(LinesOf(module), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(module.entries, (StringEntries{{1089, "JPN"}}));
}

TEST_F(LanguageModuleTest, ABadLineCostsItsOwnEntryAlone)
{
    const std::string japanese = "Venmora - \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC";
    const std::string path = dir.file("one.JPN", "1089=JPN\n1094=" + japanese + "\n1119=\\q\n");
    PassedOverLines passedOver;
    ASSERT_TRUE(LoadLanguageModule(path, "JPN", &passedOver));
    EXPECT_EQ(LoadStr(1089), "JPN");
    EXPECT_EQ(LoadStr(1094), japanese);
    EXPECT_EQ(LoadStr(1119), LoadStrEnglish(1119));
    EXPECT_EQ(passedOver.path, path);
    EXPECT_EQ(passedOver.lines, std::vector<int>{3});
    EXPECT_EQ(passedOver.count, 1u);

    // A module of nothing but bad lines gives no text: the texts in force
    // stay, and its lines are named all the same.
    const std::string bad = dir.file("bad.JPN", "1089=XXX\\\n1094=broken\\\n");
    PassedOverLines badLines;
    EXPECT_FALSE(LoadLanguageModule(bad, "JPN", &badLines));
    EXPECT_EQ(LoadStr(1094), japanese);
    EXPECT_EQ(badLines.lines, (std::vector<int>{1, 2}));
}

TEST_F(LanguageModuleTest, UnreadableFilesAreRefused)
{
    ModuleError error;
    EXPECT_FALSE(ReadLanguageModule(dir.path() + "/missing.JPN", &error));
    EXPECT_FALSE(ReadLanguageModule(dir.path(), &error));  // a folder
    PassedOverLines passedOver;
    EXPECT_FALSE(LoadLanguageModule(dir.path() + "/missing.JPN", "JPN", &passedOver));
    EXPECT_EQ(passedOver.count, 0u);
    EXPECT_EQ(LoadStr(1089), "ENU");

    std::string big(4u * 1024u * 1024u + 1u, '#');
    EXPECT_FALSE(ReadLanguageModule(dir.file("big.JPN", big), &error));
}

TEST(LanguageModuleCandidates, ReplaceTheProgramsExtension)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(LanguageModuleCandidates("/opt/venmora/venmora", 1041),
              (V{"/opt/venmora/venmora.JPN", "/opt/venmora/venmora.JP"}));
    EXPECT_EQ(LanguageModuleCandidates("/opt/v.1/venmora.bin", 1033),
              (V{"/opt/v.1/venmora.ENU", "/opt/v.1/venmora.EN"}));
    EXPECT_TRUE(LanguageModuleCandidates("/opt/venmora/venmora", 2057).empty());
    EXPECT_TRUE(LanguageModuleCandidates("", 1041).empty());
    EXPECT_EQ(LanguageAbbreviation(1041), "JPN");
    EXPECT_EQ(LanguageAbbreviation(1033), "ENU");
}

TEST_F(LanguageModuleTest, LocaleModuleFallsBackToTheTwoLetterName)
{
    const std::string program = dir.path() + "/venmora";

    PassedOverLines passedOver;
    EXPECT_FALSE(LoadLanguageModuleForLocale(program, 1041, &passedOver));
    EXPECT_EQ(passedOver.count, 0u);
    EXPECT_EQ(LoadStr(1089), "ENU");

    // A three-letter module without a single text does not stop the
    // two-letter one.
    dir.file("venmora.JP", "1089=JPN\n1094=two\n");
    for (const char *unusable : {"broken\n1089=\\q\n", "", "1089=\n"}) {
        ResetToBuiltInTexts();
        dir.file("venmora.JPN", unusable);
        ASSERT_TRUE(LoadLanguageModuleForLocale(program, 1041, &passedOver)) << unusable;
        EXPECT_EQ(LoadStr(1094), "two") << unusable;
        // The module in force had every line read.
        EXPECT_EQ(passedOver.count, 0u) << unusable;
    }

    // One that gives texts is the one in force, its bad lines named.
    dir.file("venmora.JPN", "1089=JPN\n1094=three\nbroken\n");
    ASSERT_TRUE(LoadLanguageModuleForLocale(program, 1041, &passedOver));
    EXPECT_EQ(LoadStr(1094), "three");
    EXPECT_EQ(passedOver.path, program + ".JPN");
    EXPECT_EQ(passedOver.lines, std::vector<int>{3});

    // When none gives a text, the first with bad lines is named.
    std::filesystem::remove(program + ".JP");
    dir.file("venmora.JPN", "broken\n");
    ResetToBuiltInTexts();
    EXPECT_FALSE(LoadLanguageModuleForLocale(program, 1041, &passedOver));
    EXPECT_EQ(passedOver.path, program + ".JPN");
    EXPECT_EQ(passedOver.lines, std::vector<int>{1});

    // No English module beside the program: the texts in force stay.
    dir.file("venmora.JPN", "1089=JPN\n1094=three\n");
    ASSERT_TRUE(LoadLanguageModuleForLocale(program, 1041));
    EXPECT_FALSE(LoadLanguageModuleForLocale(program, 1033));
    EXPECT_EQ(LoadStr(1094), "three");
}

}  // namespace
