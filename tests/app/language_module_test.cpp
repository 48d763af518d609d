// The language module: file format, the loader's all-or-nothing rule and the
// files tried for a locale.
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
    ModuleError error;
    const auto entries = ParseLanguageModule(content, &error);
    ASSERT_TRUE(entries) << error.line << ": " << error.message;
    const StringEntries expected = {
        {7, ""},
        {1089, "JPN"},
        {1111, "] \xE3\x81\x8C\n\xE8\xB5\xB7"},
        {1126, "  a\tb\\c=d  "},
        {65535, "last"},
    };
    EXPECT_EQ(*entries, expected);
}

TEST(LanguageModuleParse, EmptyModuleHasNoEntries)
{
    EXPECT_EQ(ParseLanguageModule(""), StringEntries{});
    EXPECT_EQ(ParseLanguageModule("\xEF\xBB\xBF# only a comment\n"), StringEntries{});
}

TEST(LanguageModuleParse, RefusesEveryMalformedLine)
{
    struct Case {
        const char *name;
        std::string content;
        int line;
    };
    const Case cases[] = {
        {"missing equals", "1089=JPN\n1094Venmora\n", 2},
        {"letters in id", "x1089=JPN\n", 1},
        {"empty id", "=JPN\n", 1},
        {"signed id", "-1=JPN\n", 1},
        {"leading zero", "01089=JPN\n", 1},
        {"id too large", "65536=JPN\n", 1},
        {"id too long", "000001=JPN\n", 1},
        {"blank before id", " 1089=JPN\n", 1},
        {"blank after id", "1089 =JPN\n", 1},
        {"indented comment", "  # comment\n", 1},
        {"duplicate id", "1089=JPN\n1094=a\n1089=ENU\n", 3},
        {"unknown escape", "1089=J\\qN\n", 1},
        {"escaped quote", "1089=J\\\"N\n", 1},
        {"backslash at line end", "1089=JPN\\\n", 1},
        {"raw leading blank", "1089= JPN\n", 1},
        {"raw trailing blank", "1089=JPN \n", 1},
        {"raw tab", "1089=J\tN\n", 1},
        {"lone carriage return", "1089=J\rN\n", 1},
        {"NUL byte", std::string("1089=J\0N\n", 9), 1},
        {"invalid UTF-8 byte", "1089=JPN\n1094=\xFF\n", 2},
        {"truncated sequence", "1094=\xE3\x81\n", 1},
        {"overlong form", "1094=\xC0\xAF\n", 1},
        {"surrogate", "1094=\xED\xA0\x80\n", 1},
        {"beyond U+10FFFF", "1094=\xF4\x90\x80\x80\n", 1},
        {"invalid UTF-8 in a comment", "# \xFE\n1089=JPN\n", 1},
        {"byte-order mark inside", "1089=JPN\n\xEF\xBB\xBF" "1094=a\n", 2},
    };
    for (const Case &c : cases) {
        ModuleError error;
        EXPECT_FALSE(ParseLanguageModule(c.content, &error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.message;
        EXPECT_FALSE(error.message.empty()) << c.name;
    }
}

TEST_F(LanguageModuleTest, MalformedModuleLeavesTheTextsInForce)
{
    const std::string good = dir.file("good.JPN", "1089=JPN\n1094=Venmora - \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\n");
    const std::string bad = dir.file("bad.JPN", "1089=XXX\n1094=broken\\\n");

    EXPECT_FALSE(LoadLanguageModule(bad));
    EXPECT_FALSE(LanguageModuleLoaded());
    EXPECT_EQ(LoadStr(1089), "ENU");
    EXPECT_EQ(LoadStr(1094), "Venmora - Error");

    ASSERT_TRUE(LoadLanguageModule(good));
    EXPECT_FALSE(LoadLanguageModule(bad));
    EXPECT_EQ(LoadStr(1089), "JPN");
    EXPECT_EQ(LoadStr(1094), "Venmora - \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC");
}

TEST_F(LanguageModuleTest, UnreadableFilesAreRefused)
{
    ModuleError error;
    EXPECT_FALSE(ReadLanguageModule(dir.path() + "/missing.JPN", &error));
    EXPECT_FALSE(ReadLanguageModule(dir.path(), &error));  // a folder
    EXPECT_FALSE(LoadLanguageModule(dir.path() + "/missing.JPN"));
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

    EXPECT_FALSE(LoadLanguageModuleForLocale(program, 1041));
    EXPECT_EQ(LoadStr(1089), "ENU");

    // A damaged three-letter module does not stop the two-letter one, nor
    // does one without a single text.
    dir.file("venmora.JP", "1089=JPN\n1094=two\n");
    for (const char *unusable : {"1089=JPN\nbroken\n", "", "1089=\n"}) {
        ResetToBuiltInTexts();
        dir.file("venmora.JPN", unusable);
        ASSERT_TRUE(LoadLanguageModuleForLocale(program, 1041)) << unusable;
        EXPECT_EQ(LoadStr(1094), "two") << unusable;
    }

    dir.file("venmora.JPN", "1089=JPN\n1094=three\n");
    ASSERT_TRUE(LoadLanguageModuleForLocale(program, 1041));
    EXPECT_EQ(LoadStr(1094), "three");

    // No English module beside the program: the texts in force stay.
    EXPECT_FALSE(LoadLanguageModuleForLocale(program, 1033));
    EXPECT_EQ(LoadStr(1094), "three");
}

}  // namespace
