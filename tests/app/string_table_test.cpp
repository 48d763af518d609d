// The string table, the formatter of its format texts and the Japanese
// module shipped with the program.
#include "app/language_module.h"
#include "app/message_format.h"
#include "app/string_table.h"
#include "dialogs/dialog_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace venmora;

namespace {

// A module file in a fresh temporary folder.
class ModuleFile {
public:
    explicit ModuleFile(const std::string &content)
    {
        std::string pattern = (fs::temp_directory_path() / "venmora-st-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            dir_ = pattern;
        path_ = dir_ + "/venmora.JPN";
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~ModuleFile()
    {
        std::error_code ec;
        if (!dir_.empty())
            fs::remove_all(dir_, ec);
    }
    const std::string &path() const { return path_; }

private:
    std::string dir_, path_;
};

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { ResetToBuiltInTexts(); }
    void TearDown() override { ResetToBuiltInTexts(); }
};

TEST_F(StringTableTest, BuiltInEnglishTexts)
{
    EXPECT_FALSE(LanguageModuleLoaded());
    EXPECT_EQ(LoadStr(1089), "ENU");
    EXPECT_EQ(LoadStr(1094), "Venmora - Error");
    EXPECT_EQ(LoadStr(1126), "Properties of selected Duct  ");
    EXPECT_EQ(LoadStr(1111), "] are not found.\nCan not start.");
    EXPECT_EQ(LoadStr(1219), "Style Name:\n\n  \"");
    EXPECT_EQ(LoadStr(1097), "\\Brivane\\Venmora");
    EXPECT_EQ(LoadStr(1151), "Smooth(PVC planstic pipe)");
    EXPECT_EQ(LoadStr(1), "");
    EXPECT_EQ(LoadStr(1102), "");
    EXPECT_EQ(LoadStr(-5), "");

    // Every header line of a style file is a comment line.
    for (int id : {1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213,
                   1214, 1215, 1216, 1234, 1267, 1268, 1269, 1270})
        EXPECT_EQ(LoadStr(id).substr(0, 1), ";") << id;
}

// Every entry of the built-in table reads in English, but those given.
void ExpectEnglishBut(std::initializer_list<int> given)
{
    for (const StringEntry &e : EnglishStringTable()) {
        if (std::find(given.begin(), given.end(), e.id) == given.end()) {
            EXPECT_EQ(LoadStr(e.id), e.text) << e.id;
        }
    }
}

TEST_F(StringTableTest, AModuleGivesItsTextsAndEveryEntryItLacksReadsInEnglish)
{
    // 1095 is given empty, which gives the user nothing: it counts as missing.
    ModuleFile module("1089=JPN\n1094=Venmora - \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\n1095=\n5000=extra\n");
    const std::string &englishCaption = LoadStr(1094);
    ASSERT_TRUE(LoadLanguageModule(module.path(), "JPN"));
    EXPECT_TRUE(LanguageModuleLoaded());

    EXPECT_EQ(LoadStr(1089), "JPN");
    EXPECT_EQ(LoadStr(1094), "Venmora - \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC");
    // Captions, messages and formats alike.
    ExpectEnglishBut({1089, 1094});
    EXPECT_EQ(FormatStr(1148, {"/x"}), "The file \"/x\" already exists. Do you wish to overwrite it?");
    EXPECT_EQ(LoadStr(5000), "");  // the program has no such entry
    EXPECT_EQ(LoadStrEnglish(1089), "ENU");
    EXPECT_EQ(englishCaption, "Venmora - Error");  // earlier references stay valid

    // A second module replaces the first: what it lacks reads in English,
    // not in the first module's language.
    ModuleFile second("1095=big\n");
    const std::string &japaneseCaption = LoadStr(1094);
    ASSERT_TRUE(LoadLanguageModule(second.path(), "JPN"));
    EXPECT_EQ(LoadStr(1095), "big");
    ExpectEnglishBut({1095});
    EXPECT_EQ(japaneseCaption, "Venmora - \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC");

    ResetToBuiltInTexts();
    EXPECT_EQ(LoadStr(1089), "ENU");
    EXPECT_EQ(LoadStr(1095), "Flow Rate is too big.");
}

TEST_F(StringTableTest, AModuleWithoutASingleTextIsNotLoaded)
{
    const char *const unusable[] = {
        "",
        "# only a comment\n",
        "\xEF\xBB\xBF",
        "1089=\n",
        "1089=\n1094=\n1119=\n",
        "1089=\\s\n1119=\xE3\x80\x80\\t\n",  // blanks alone
        "\n# texts for entries the program does not have\n5000=extra\n65535=last\n",
    };
    for (const char *content : unusable) {
        ModuleFile module(content);
        EXPECT_FALSE(LoadLanguageModule(module.path(), "JPN")) << content;
        EXPECT_FALSE(LanguageModuleLoaded()) << content;
        ExpectEnglishBut({});
    }
    // Nor does one replace a module in force.
    ModuleFile japanese("1089=JPN\n");
    ASSERT_TRUE(LoadLanguageModule(japanese.path(), "JPN"));
    for (const char *content : unusable) {
        ModuleFile module(content);
        EXPECT_FALSE(LoadLanguageModule(module.path(), "JPN")) << content;
        EXPECT_EQ(LoadStr(1089), "JPN") << content;
    }
}

// The language of the texts in force is the one a module was loaded as,
// whatever its own entry 1089 holds; a module that does not load leaves the
// language as it was, and the built-in texts are English.
TEST_F(StringTableTest, TheLanguageInUseIsTheOneAModuleWasLoadedAs)
{
    EXPECT_EQ(LanguageInUse(), "ENU");
    for (const char *entry : {"1089=JPN\n", "1089=\\q\n", "1089=\n", "", "1089=ENU\n"}) {
        ModuleFile module(std::string(entry) + "1094=x\n");
        ASSERT_TRUE(LoadLanguageModule(module.path(), "JPN")) << entry;
        EXPECT_EQ(LanguageInUse(), "JPN") << entry;
    }
    ModuleFile unusable("1089=\n");
    EXPECT_FALSE(LoadLanguageModule(unusable.path(), "ENU"));
    EXPECT_EQ(LanguageInUse(), "JPN");
    ResetToBuiltInTexts();
    EXPECT_EQ(LanguageInUse(), "ENU");
}

TEST(MessageFormat, SubstitutesLikeTheCFormats)
{
    struct Case {
        const char *format;
        std::vector<FormatArg> args;
        const char *expected;
    };
    const Case cases[] = {
        {"configs: %s, %s, %s, %s", {"\xCF\x81=1.17kg/m\xC2\xB3", "\xCE\xB5=0.150mm", "p", "v=10.0m/s"},
         "configs: \xCF\x81=1.17kg/m\xC2\xB3, \xCE\xB5=0.150mm, p, v=10.0m/s"},
        {"configs: FreeArea - %3d %%, Velocity - %s %s", {75, "2.00", "m/s"},
         "configs: FreeArea -  75 %, Velocity - 2.00 m/s"},
        {"%3d,\"%s\",%3d,%7.2f,%7.2f,%7.2f,%7.2f,%9.5f,%7.2f,%5.2f,%2d,%2d,%2d,%2d,%2d,%2d",
         {1, "Standard", 2, 10.0, 0.102, 4.0, 0.15, 101.325, 20.0, 60.0, 0, 1, 0, 0, 0, 0},
         "  1,\"Standard\",  2,  10.00,   0.10,   4.00,   0.15,101.32500,  20.00,60.00, 0, 1, 0, 0, 0, 0"},
        {"%3d,\"%s\",%7.2f,%7.2f,%7.2f,%2d,%2d,%2d,%2d", {12, "Grille", 75.0, 2.0, 10.0, 0, 0, 0, 0},
         " 12,\"Grille\",  75.00,   2.00,  10.00, 0, 0, 0, 0"},
        {"%05d|%-4d|%4s|%-3s|%08.3f|%.0f|%f", {-42, 7, "ab", "x", -3.14159, 2.5, 1.0},
         "-0042|7   |  ab|x  |-003.142|2|1.000000"},
        {"%3s|%1d", {"\xCF\x86", 1234}, "  \xCF\x86|1234"},  // width counts characters
        {"100%% %s", {"%d%s"}, "100% %d%s"},                  // arguments are not formats
    };
    for (const Case &c : cases) {
        const auto result = FormatChecked(c.format, c.args);
        ASSERT_TRUE(result) << c.format;
        EXPECT_EQ(*result, c.expected) << c.format;
    }
}

TEST(MessageFormat, RefusesSpecifiersThatDoNotFit)
{
    struct Case {
        const char *format;
        std::vector<FormatArg> args;
    };
    const Case cases[] = {
        {"%s %s", {"one"}},          // too few arguments
        {"%s", {"one", "two"}},      // too many
        {"%d", {"7"}},               // kind
        {"%s", {7}},
        {"%f", {7}},
        {"%d", {7.0}},
        {"%x", {7}},                 // foreign specifiers
        {"%n", {7}},
        {"%i", {7}},
        {"%ls", {"a"}},
        {"%*d", {3, 7}},
        {"%.2d", {7}},
        {"%.f", {7.0}},
        {"%1000d", {7}},
        {"%.100f", {7.0}},
        {"50%", {}},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(FormatChecked(c.format, c.args)) << c.format;
}

TEST(MessageFormat, SpecifierLists)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(FormatSpecifiers("configs: FreeArea - %3d %%, Velocity - %s %s"), (V{"%3d", "%s", "%s"}));
    EXPECT_EQ(FormatSpecifiers("no specifier"), V{});
    EXPECT_EQ(FormatSpecifiers("%-08.3f"), V{"%-08.3f"});
    EXPECT_FALSE(FormatSpecifiers("%p"));
}

TEST_F(StringTableTest, FormatStrFallsBackToEnglishWhenTheModuleTextDoesNotFit)
{
    EXPECT_EQ(FormatStr(1149, {"/tmp/a.cfg"}), "Unable to open \"/tmp/a.cfg\" for reading.");

    ModuleFile module(
        "1089=JPN\n"
        "1149=\xE3\x80\x8C%s\xE3\x80\x8D\n"       // fits: 「%s」
        "1148=%d %s\n"                            // wrong kind and count
        "1266=%s %s %s\n"                         // one too many
        "1107=%n%s, %s, %s, %s\n"                 // foreign specifier
        "1114=%3d %%, %s\n");                     // one too few
    ASSERT_TRUE(LoadLanguageModule(module.path(), "JPN"));

    EXPECT_EQ(FormatStr(1149, {"/tmp/a.cfg"}), "\xE3\x80\x8C/tmp/a.cfg\xE3\x80\x8D");
    EXPECT_EQ(FormatStr(1148, {"/x"}), "The file \"/x\" already exists. Do you wish to overwrite it?");
    EXPECT_EQ(FormatStr(1266, {"-100\xC2\xB0" "C", "360\xC2\xB0" "C"}),
              "Temperature is between -100\xC2\xB0" "C and 360\xC2\xB0" "C.");
    EXPECT_EQ(FormatStr(1107, {"a", "b", "c", "d"}), "configs: a, b, c, d");
    EXPECT_EQ(FormatStr(1114, {75, "2.00", "m/s"}), "configs: FreeArea -  75 %, Velocity - 2.00 m/s");
}

TEST_F(StringTableTest, FormatStrWithArgumentsThatFitNoTextStillGivesText)
{
    // A caller's mistake: shown as far as it goes, never a crash.
    EXPECT_EQ(FormatStr(1107, {"a"}), "configs: a, , , ");
    EXPECT_EQ(FormatStr(1114, {"x", 2, 3.5, "extra"}), "configs: FreeArea -   x %, Velocity - 2 3.5");
    EXPECT_EQ(FormatStr(999, {"a"}), "");
}

// The Japanese module shipped beside the program.
std::string ShippedModulePath()
{
    const fs::path source = fs::path(__FILE__).parent_path() / ".." / ".." / "data" / "venmora.JPN";
    if (fs::exists(source))
        return source.string();
    return "venmora.JPN";  // copied beside the test programs
}

int Count(const std::string &s, const std::string &what)
{
    int n = 0;
    for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size()))
        ++n;
    return n;
}

std::size_t TrailingBlanks(const std::string &s)
{
    const std::size_t last = s.find_last_not_of(' ');
    return last == std::string::npos ? s.size() : s.size() - last - 1;
}

TEST(ShippedJapaneseModule, TranslatesEveryEntryWithTheSameSpecifiers)
{
    ModuleError error;
    const auto module = ReadLanguageModule(ShippedModulePath(), &error);
    ASSERT_TRUE(module) << ShippedModulePath() << ": " << error.message;
    // Every line of the shipped module is read.
    for (const ModuleError &e : module->passedOver)
        ADD_FAILURE() << ShippedModulePath() << ":" << e.line << ": " << e.message;
    const StringEntries *entries = &module->entries;

    const auto japanese = [&](int id) -> const std::string * {
        const auto it = std::find_if(entries->begin(), entries->end(),
                                     [id](const auto &e) { return e.first == id; });
        return it == entries->end() ? nullptr : &it->second;
    };

    for (const StringEntry &entry : EnglishStringTable()) {
        const std::string english = entry.text;
        const std::string *text = japanese(entry.id);
        ASSERT_NE(text, nullptr) << "no Japanese text for " << entry.id;
        EXPECT_FALSE(text->empty()) << entry.id;
        EXPECT_EQ(FormatSpecifiers(*text), FormatSpecifiers(english)) << entry.id;
        EXPECT_EQ(Count(*text, "%%"), Count(english, "%%")) << entry.id;
        EXPECT_EQ(Count(*text, "&"), Count(english, "&")) << entry.id;
        EXPECT_EQ(Count(*text, "\n"), Count(english, "\n")) << entry.id;
        EXPECT_EQ(TrailingBlanks(*text), TrailingBlanks(english)) << entry.id;
        if (english.starts_with(";")) {
            EXPECT_TRUE(text->starts_with(";")) << entry.id;
        }
    }
    for (const auto &[id, text] : *entries)
        EXPECT_NE(LoadStrEnglish(id), "") << "entry " << id << " is unknown to the program";

    // Names of files, sections and formats are shared by both languages.
    for (int id : {1096, 1097, 1104, 1108, 1139, 1201})
        EXPECT_EQ(*japanese(id), LoadStrEnglish(id)) << id;
    EXPECT_EQ(*japanese(1089), "JPN");
    EXPECT_EQ(*japanese(1157), "Vnmra_Help_jp.html");
}

TEST_F(StringTableTest, TheShippedJapaneseTextsNameEachThingOneWay)
{
    ASSERT_TRUE(LoadLanguageModule(ShippedModulePath(), "JPN"));
    // Captions of the settings dialog's fields with their unit: one colon,
    // after the unit.
    for (int id : {1229, 1230, 1232, 1237, 1263, 1264}) {
        const std::string caption = venmora::dialogs::UnitCaption(LoadStr(id), "m/s");
        EXPECT_EQ(Count(caption, ":"), 1) << id << ": " << caption;
    }
    // The message about the limits quotes the two fields by their captions.
    const std::string limits = LoadStr(1093);
    for (int field : {1232, 1230})
        EXPECT_NE(limits.find("「" + LoadStr(field) + "」"), std::string::npos) << limits << " / " << LoadStr(field);
    // The unit of sizes has one name in the dialog and in a style file's
    // header; the header names the columns as the dialog does.
    EXPECT_NE(LoadStr(1270).find(LoadStr(1246)), std::string::npos) << LoadStr(1270);
    for (int field : {1230, 1232, 1229})
        EXPECT_EQ(Count(LoadStr(1207) + LoadStr(1208) + LoadStr(1210), LoadStr(field)), 1) << LoadStr(field);
    // Both messages about outlet styles name them alike, as the duct ones do.
    const auto before = [](const std::string &s, const std::string &end) { return s.substr(0, s.find(end)); };
    EXPECT_EQ(before(LoadStr(1105), "の番号"), before(LoadStr(1106), "が登録"));
    EXPECT_EQ(before(LoadStr(1100), "の番号"), before(LoadStr(1101), "が登録"));
    // The outlet tab, its settings and its panel call the air grilles what
    // the shipped outlet styles call them.
    std::ifstream styles(fs::path(ShippedModulePath()).parent_path() / "Venmora_Defu_default_jp.cfg", std::ios::binary);
    const std::string styleText((std::istreambuf_iterator<char>(styles)), std::istreambuf_iterator<char>());
    ASSERT_NE(styleText.find("給気グリル"), std::string::npos);
    for (int id : {1115, 1120, 1140, 1141})
        EXPECT_NE(LoadStr(id).find("グリル"), std::string::npos) << id << ": " << LoadStr(id);
}

// One term for one thing, in the Japanese texts and the Japanese help
// alike: the style files (*.cfg) are スタイルファイル and the settings file
// alone is 設定ファイル; the list of styles is スタイル一覧; the file commands
// are called by their buttons' words; colons are ASCII, and the temperature
// unit is written as the program shows it.
TEST_F(StringTableTest, TheJapaneseTextsAndHelpUseOneTermForEachThing)
{
    ModuleError error;
    const auto module = ReadLanguageModule(ShippedModulePath(), &error);
    ASSERT_TRUE(module) << error.message;
    const StringEntries *entries = &module->entries;
    std::ifstream helpFile(fs::path(ShippedModulePath()).parent_path() / "Vnmra_Help_jp.html", std::ios::binary);
    const std::string help((std::istreambuf_iterator<char>(helpFile)), std::istreambuf_iterator<char>());
    ASSERT_NE(help.find("スタイルファイル"), std::string::npos);

    // The entries that name the settings file.
    const int settingsFileEntries[] = {1321, 1340, 1343, 1344, 1345, 1346, 1349, 1356, 1358, 1359};
    for (const auto &[id, text] : *entries) {
        for (const char *word : {"スタイルリスト", "エクスポート", "インポート", "：", "℃"})
            EXPECT_EQ(text.find(word), std::string::npos) << id << " says " << word << ": " << text;
        if (std::find(std::begin(settingsFileEntries), std::end(settingsFileEntries), id) ==
            std::end(settingsFileEntries)) {
            EXPECT_EQ(text.find("設定ファイル"), std::string::npos) << id << " calls a style file 設定ファイル: " << text;
        }
    }
    for (const char *word : {"スタイルリスト", "エクスポート", "インポート", "℃"})
        EXPECT_EQ(help.find(word), std::string::npos) << "the help says " << word;

    ASSERT_TRUE(LoadLanguageModule(ShippedModulePath(), "JPN"));
    const auto bare = [](std::string caption) { return caption.substr(0, caption.find("(&")); };
    EXPECT_NE(LoadStr(1245).find(bare(LoadStr(1261))), std::string::npos) << LoadStr(1245);
    EXPECT_NE(LoadStr(1271).find(bare(LoadStr(1262))), std::string::npos) << LoadStr(1271);
    for (int id : {1234, 1244, 1245, 1271})
        EXPECT_NE(LoadStr(id).find("スタイルファイル"), std::string::npos) << id << ": " << LoadStr(id);
}

TEST_F(StringTableTest, ShippedJapaneseModuleLoads)
{
    ASSERT_TRUE(LoadLanguageModule(ShippedModulePath(), "JPN"));
    EXPECT_EQ(LoadStr(1089), "JPN");
    EXPECT_NE(LoadStr(1119), LoadStrEnglish(1119));
    const std::string summary = FormatStr(1114, {75, "2.00", "m/s"});
    EXPECT_NE(summary.find(" 75 %"), std::string::npos) << summary;
    EXPECT_NE(summary, FormatChecked(LoadStrEnglish(1114), std::vector<FormatArg>{75, "2.00", "m/s"}));
}

}  // namespace
