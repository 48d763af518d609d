// The first start carries the older version's registry settings (a Wine
// prefix's user.reg) into the settings file: user.reg texts in, settings
// files out.
#include "app/settings_path.h"
#include "app/startup_steps.h"
#include "app/string_table.h"
#include "platform/settings_store.h"
#include "platform/test_temp_dir.h"
#include "platform/text_file.h"
#include "styles/style_storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using venmora::test::ReadBytes;
using venmora::test::TempDir;
using venmora::test::WriteBytes;

std::string Hive(const std::string &body)
{
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n" + body;
}

const std::string kKey = "[Software\\\\Brivane\\\\Venmora] 1700000000\n#time=1da0b1c2d3e4f50\n";
const std::string kDuctKey = "[Software\\\\Brivane\\\\Venmora\\\\Venmora_Duct.cfg] 1700000000\n";
const std::string kDefuKey = "[Software\\\\Brivane\\\\Venmora\\\\Venmora_Defu.cfg] 1700000000\n";

// The settings an import of a key without values writes into a new file.
const std::string kDefaults =
    "[Window]\nTop=0\nLeft=0\nWidth=490\nHeight=600\nD_prop=105\nH_prop=105\nCfgTop=0\nCfgLeft=0\n"
    "\n[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nSKM_SkinName=\n"
    "\n[Common]\nLang=1\n";

const std::string kFullKey = kKey +
    "\"Top\"=dword:00000064\n\"Left\"=dword:000000c8\n\"Width\"=dword:00000200\n"
    "\"Height\"=dword:00000280\n\"D_prop\"=dword:00000078\n\"H_prop\"=dword:0000006e\n"
    "\"CfgTop\"=dword:0000000a\n\"CfgLeft\"=dword:00000014\n"
    "\"Font_Charset\"=dword:00000080\n\"Font_Name\"=\"MS UI Gothic\"\n"
    "\"Font_Size\"=dword:00000009\n\"Font_Style\"=\"B\"\n"
    "\"S_cnt\"=dword:00000002\n\"K_cnt\"=dword:00000001\n\"S_TOP\"=dword:00000002\n"
    "\"CfgPath\"=\"C:\\\\Users\\\\me\\\\Documents\"\n\"SKM_SkinName\"=\"Office 2010\"\n"
    "\"Lang\"=dword:00000000\n";

const std::string kFullSettings =
    "[Window]\nTop=100\nLeft=200\nWidth=512\nHeight=640\nD_prop=120\nH_prop=110\nCfgTop=10\nCfgLeft=20\n"
    "\n[Font]\nFont_Charset=128\nFont_Name=MS UI Gothic\nFont_Size=9\nFont_Style=B\n"
    "\n[Settings]\nS_cnt=2\nK_cnt=1\nS_TOP=1\nSKM_SkinName=Office 2010\n"
    "\n[Common]\nLang=0\n";

const std::string kDuctLines = kDuctKey +
    "\"0\"=\";No,Name,Material\"\n"
    "\"1\"=\"  1,\\\"Standard\\\",  2,  10.00\"\n"
    "\"2\"=\"; comment\"\n"
    "\"3\"=\"  2,\\\"Quiet\\\",  2,   5.00\"\n";

struct Case {
    const char *what;
    std::optional<std::string> userReg;   // nullopt: no user.reg
    std::optional<std::string> before;    // nullopt: no settings file
    std::optional<std::string> after;     // nullopt: still no settings file
};

class LegacyImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.path().empty());
        const char *prefix = std::getenv("WINEPREFIX");
        if (prefix)
            savedPrefix_ = prefix;
        ::setenv("WINEPREFIX", dir_.path().c_str(), 1);
        settings_ = dir_.File("settings.ini");
        venmora::SetSettingsPathForTests(settings_);
        venmora::ResetToBuiltInTexts();
    }
    void TearDown() override
    {
        venmora::SetSettingsPathForTests(std::nullopt);
        if (savedPrefix_)
            ::setenv("WINEPREFIX", savedPrefix_->c_str(), 1);
        else
            ::unsetenv("WINEPREFIX");
    }

    void Run(const Case &c)
    {
        std::filesystem::remove(dir_.File("user.reg"));
        std::filesystem::remove(settings_);
        if (c.userReg)
            WriteBytes(dir_.File("user.reg"), *c.userReg);
        if (c.before)
            WriteBytes(settings_, *c.before);
        ImportRegistrySettings();
        if (c.after)
            EXPECT_EQ(ReadBytes(settings_), *c.after) << c.what;
        else
            EXPECT_FALSE(std::filesystem::exists(settings_)) << c.what;
        // One replace: no temporary file is left beside the settings file.
        EXPECT_EQ(venmora::test::CountEntries(dir_.path()), (c.userReg ? 1u : 0u) + (c.after ? 1u : 0u)) << c.what;
    }

    TempDir dir_;
    std::string settings_;
    std::optional<std::string> savedPrefix_;
};

TEST_F(LegacyImportTest, WhenAndWhatIsImported)
{
    const Case cases[] = {
        {"no user.reg", std::nullopt, std::nullopt, std::nullopt},
        {"no legacy key", Hive("[Software\\\\Other] 1\n\"Top\"=dword:00000001\n"), std::nullopt, std::nullopt},
        {"no legacy key, settings file untouched", Hive("[Software\\\\Brivane] 1\n\"Top\"=dword:00000001\n"),
         "[Custom]\nA=1\n", "[Custom]\nA=1\n"},
        {"key without values", Hive(kKey), std::nullopt, kDefaults},
        {"only a subkey names the key", Hive(kDefuKey), std::nullopt, kDefaults},
        {"every value", Hive(kFullKey), std::nullopt, kFullSettings},
        {"this version already started: nothing, style lists included", Hive(kFullKey + kDuctLines),
         "[Window]\r\nTop=5\r\n[Venmora_Duct.cfg]\r\n0=mine\r\n", "[Window]\r\nTop=5\r\n[Venmora_Duct.cfg]\r\n0=mine\r\n"},
        {"an empty [Window] does not count", Hive(kKey), "[Window]\n", "[Window]\nTop=0\nLeft=0\nWidth=490\nHeight=600\nD_prop=105\nH_prop=105\nCfgTop=0\nCfgLeft=0\n"
         "\n[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nSKM_SkinName=\n\n[Common]\nLang=1\n"},
        {"other sections stay, style sections replaced",
         Hive(kKey + kDuctLines),
         "; mine\n[Custom]\nA=1\n\n[Venmora_Duct.cfg]\n0=old\n1=older\n\n[Venmora_Defu.cfg]\n0=old outlet\n",
         "; mine\n[Custom]\nA=1\n\n" + kDefaults +
             "\n[Venmora_Duct.cfg]\n0=  1,\"Standard\",  2,  10.00\n1=  2,\"Quiet\",  2,   5.00\n"},
        {"style values read on up to the first gap",
         Hive(kKey + kDuctKey + "\"0\"=\"a\"\n\"1\"=\"b\"\n\"3\"=\"d\"\n" + kDefuKey + "\"0\"=\"x\"\n\"1\"=\"\"\n\"2\"=\"z\"\n"),
         std::nullopt, kDefaults + "\n[Venmora_Duct.cfg]\n0=a\n1=b\n\n[Venmora_Defu.cfg]\n0=x\n"},
        {"a style line that is a number ends the import; step 6 stays",
         Hive(kKey + kDuctKey + "\"0\"=\"a\"\n\"1\"=dword:00000001\n" + kDefuKey + "\"0\"=\"x\"\n"),
         "[Venmora_Duct.cfg]\n0=kept\n\n[Venmora_Defu.cfg]\n0=kept too\n",
         "[Venmora_Duct.cfg]\n0=kept\n\n[Venmora_Defu.cfg]\n0=kept too\n\n" + kDefaults},
        {"an outlet line that is raw bytes: the duct list is copied, the outlet list stays",
         Hive(kKey + kDuctKey + "\"0\"=\"a\"\n" + kDefuKey + "\"0\"=hex:41,00\n"),
         "[Venmora_Defu.cfg]\n0=kept\n",
         "[Venmora_Defu.cfg]\n0=kept\n\n" + kDefaults + "\n[Venmora_Duct.cfg]\n0=a\n"},
        {"Width stored as text: nothing at all", Hive(kFullKey + "\"Width\"=\"490\"\n" + kDuctLines),
         "[Venmora_Duct.cfg]\n0=kept\n", "[Venmora_Duct.cfg]\n0=kept\n"},
        {"Font_Name as a number: nothing at all", Hive(kKey + "\"Font_Name\"=dword:00000001\n"), std::nullopt, std::nullopt},
        {"a style line with line breaks stays one line",
         Hive(kKey + kDuctKey + "\"0\"=\"a\\r\\nb=c\\0d\"\n"), std::nullopt,
         kDefaults + "\n[Venmora_Duct.cfg]\n0=a  b=c\n"},
    };
    for (const Case &c : cases)
        Run(c);
}

TEST_F(LegacyImportTest, WhatTheSettingsFileAlreadyHoldsDecides)
{
    const std::string key = kKey + "\"Font_Name\"=\"Meiryo\"\n\"SKM_SkinName\"=\"Office 2010\"\n\"Lang\"=dword:00000000\n";
    const std::string window = "[Window]\nTop=0\nLeft=0\nWidth=490\nHeight=600\nD_prop=105\nH_prop=105\nCfgTop=0\nCfgLeft=0\n";
    const Case cases[] = {
        {"font already chosen: no Font key", Hive(key), "[Font]\nFont_Name=Arial\nFont_Size=12\n",
         "[Font]\nFont_Name=Arial\nFont_Size=12\n\n" + window +
             "\n[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nSKM_SkinName=Office 2010\n\n[Common]\nLang=0\n"},
        {"empty font name: all four Font keys, charset 1 by default", Hive(key), "[Font]\nFont_Name=\n",
         "[Font]\nFont_Name=Meiryo\nFont_Charset=1\nFont_Size=10\nFont_Style=\n\n" + window +
             "\n[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nSKM_SkinName=Office 2010\n\n[Common]\nLang=0\n"},
        {"skin \"def\" replaced, Lang -1 replaced", Hive(key), "[Settings]\nSKM_SkinName=def\n[Common]\nLang=-1\n",
         "[Settings]\nSKM_SkinName=Office 2010\nS_cnt=0\nK_cnt=0\nS_TOP=0\n[Common]\nLang=0\n\n" + window + "\n[Font]\nFont_Charset=1\nFont_Name=Meiryo\nFont_Size=10\nFont_Style=\n"},
        {"skin \"Def\" and Lang 1 stay", Hive(key), "[Settings]\nSKM_SkinName=Def\n[Common]\nLang=1\n",
         "[Settings]\nSKM_SkinName=Def\nS_cnt=0\nK_cnt=0\nS_TOP=0\n[Common]\nLang=1\n\n" + window + "\n[Font]\nFont_Charset=1\nFont_Name=Meiryo\nFont_Size=10\nFont_Style=\n"},
        {"an empty skin stays, Lang below -1 replaced", Hive(key), "[Settings]\nSKM_SkinName=\n[Common]\nLang=-7\n",
         "[Settings]\nSKM_SkinName=\nS_cnt=0\nK_cnt=0\nS_TOP=0\n[Common]\nLang=0\n\n" + window + "\n[Font]\nFont_Charset=1\nFont_Name=Meiryo\nFont_Size=10\nFont_Style=\n"},
        {"Lang that is no number reads as -1", Hive(key), "[Common]\nLang=ja\n",
         "[Common]\nLang=0\n\n" + window + "\n[Font]\nFont_Charset=1\nFont_Name=Meiryo\nFont_Size=10\nFont_Style=\n"
             "\n[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nSKM_SkinName=Office 2010\n"},
    };
    for (const Case &c : cases)
        Run(c);
}

// A user.reg that is damaged imports what it can read and no more.
TEST_F(LegacyImportTest, MalformedUserRegNeverCrashes)
{
    std::string junk;
    for (int i = 0; i < 8192; ++i)
        junk += static_cast<char>((i * 197 + 11) & 0xFF);
    std::string longLine = "\"CfgPath\"=\"";
    longLine.append(10u << 20, 'x');  // no closing quote, far beyond a setting
    const Case cases[] = {
        {"binary junk", junk, std::nullopt, std::nullopt},
        {"truncated key line", Hive("[Software\\\\Brivane\\\\Venm"), std::nullopt, std::nullopt},
        {"bad and truncated values keep their defaults",
         Hive(kKey + "\"Top\"=dword:zz\n\"Left\"=dword:00000007\n\"Width\"=\"unterminated\n" + junk + "\n" + longLine + "\n\"Height"),
         std::nullopt,
         "[Window]\nTop=0\nLeft=7\nWidth=490\nHeight=600\nD_prop=105\nH_prop=105\nCfgTop=0\nCfgLeft=0\n"
         "\n[Settings]\nS_cnt=0\nK_cnt=0\nS_TOP=0\nSKM_SkinName=\n\n[Common]\nLang=1\n"},
    };
    for (const Case &c : cases)
        Run(c);
}

TEST_F(LegacyImportTest, ASettingsFileThatCannotBeWrittenStaysAsItIs)
{
    WriteBytes(dir_.File("user.reg"), Hive(kFullKey + kDuctLines));

    // Read-only file: not replaced, nothing shown, nothing thrown.
    WriteBytes(settings_, "[Custom]\nA=1\n");
    ::chmod(settings_.c_str(), 0444);
    EXPECT_NO_THROW(ImportRegistrySettings());
    EXPECT_EQ(ReadBytes(settings_), "[Custom]\nA=1\n");
    ::chmod(settings_.c_str(), 0644);
    std::filesystem::remove(settings_);

    // Something that exists but cannot be read as a file is left alone.
    std::filesystem::create_directory(settings_);
    EXPECT_NO_THROW(ImportRegistrySettings());
    EXPECT_TRUE(std::filesystem::is_directory(settings_));
    std::filesystem::remove(settings_);

    // A folder that does not exist.
    venmora::SetSettingsPathForTests(dir_.File("absent/settings.ini"));
    EXPECT_NO_THROW(ImportRegistrySettings());
    EXPECT_FALSE(std::filesystem::exists(dir_.File("absent")));
}

TEST_F(LegacyImportTest, RegistryIsOnlyRead)
{
    const std::string reg = Hive(kFullKey + kDuctLines);
    WriteBytes(dir_.File("user.reg"), reg);
    ImportRegistrySettings();
    EXPECT_EQ(ReadBytes(dir_.File("user.reg")), reg);
    // A second start finds [Window] and changes nothing.
    const std::string first = ReadBytes(settings_);
    ImportRegistrySettings();
    EXPECT_EQ(ReadBytes(settings_), first);
}

// Counts the opens of one file while it is watched. Its closes are watched
// too: the kernel merges an event into the same one just before it while
// that is unread, so opens one after another would count as one.
class OpenCounter {
public:
    explicit OpenCounter(const std::string &path)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE))
    {
    }
    ~OpenCounter() { ::close(fd_); }
    OpenCounter(const OpenCounter &) = delete;
    OpenCounter &operator=(const OpenCounter &) = delete;

    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
    int Opens() const
    {
        int n = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t len;
        while ((len = ::read(fd_, buffer, sizeof buffer)) > 0)
            for (char *p = buffer; p < buffer + len; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len)
                if (reinterpret_cast<inotify_event *>(p)->mask & IN_OPEN)
                    ++n;
        return n;
    }

private:
    int fd_;
    int watch_;
};

TEST_F(LegacyImportTest, TheRegistryFileIsOpenedOnlyWhenSomethingWillBeImported)
{
    const std::string userReg = dir_.File("user.reg");
    WriteBytes(userReg, Hive(kFullKey + kDuctLines));
    WriteBytes(settings_, "[Window]\nTop=5\n");
    {
        const OpenCounter counter(userReg);
        ASSERT_TRUE(counter.Watching());
        ImportRegistrySettings();
        EXPECT_EQ(counter.Opens(), 0);
        EXPECT_EQ(ReadBytes(settings_), "[Window]\nTop=5\n");
    }
    // Without [Window] the same file is read and imported, once in a start:
    // the language the window's construction looks up and the import of
    // the key and its style lists take one read.
    std::filesystem::remove(settings_);
    {
        const OpenCounter counter(userReg);
        EXPECT_EQ(LegacyLanguage(), 0);
        ImportRegistrySettings();
        EXPECT_EQ(counter.Opens(), 1);
        EXPECT_EQ(venmora::test::ReadBytes(settings_).substr(0, 16), "[Window]\nTop=100");
        EXPECT_NE(venmora::test::ReadBytes(settings_).find("1=  2,\"Quiet\""), std::string::npos);
    }
    // A settings file that cannot be made (its folder is missing), so that
    // the import comes again at every start: each start reads user.reg once.
    venmora::SetSettingsPathForTests(dir_.File("absent/settings.ini"));
    for (int start = 0; start < 2; ++start) {
        const OpenCounter counter(userReg);
        EXPECT_EQ(LegacyLanguage(), 0);
        EXPECT_FALSE(ImportRegistrySettings().imported);
        EXPECT_EQ(counter.Opens(), 1) << "start " << start;
    }
}

// A style list of the earlier version longer than the settings file's reader
// takes (more fields than it splits, or more bytes than the file may hold)
// is carried over as far as it reads back, in whole lines, and the start-up
// hears how far, in styles; nothing is written that every later start would
// refuse.
TEST_F(LegacyImportTest, AListLongerThanItsReaderTakesIsCarriedOverAsFarAsItReadsBack)
{
    const auto record = [](const std::string &name) {
        return "1,\"" + name + "\",2,10.00,1.00,4.00,0.15,101.32500,20.00,0.00,0,0,0,0,0,0";  // 16 fields
    };
    const std::string bigName(3u << 20, 'n');
    const struct {
        const char *what;
        std::string line;
        std::size_t lines;
        std::size_t kept;
        bool cut;
    } cases[] = {
        {"as many fields as the reader splits", record("S"), 16384, 16384, false},
        {"one line more than the reader splits", record("S"), 16385, 16384, true},
        // Counted in styles, not lines: 8,192 lines of two hold 16,384
        // styles; 5,461 lines of three take 262,128 of the 262,144 fields.
        {"lines of two styles, one line more than the reader splits", record("S") + "," + record("T"), 8193, 16384,
         true},
        {"lines of three styles", record("S") + "," + record("T") + "," + record("U"), 5462, 16383, true},
        {"more bytes than the settings file holds", record(bigName), 12, 10, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string reg = Hive(kKey + kDuctKey);
        for (std::size_t i = 0; i < c.lines; ++i) {
            reg += "\"" + std::to_string(i) + "\"=\"";
            for (const char ch : c.line)
                reg += ch == '"' ? std::string("\\\"") : std::string(1, ch);
            reg += "\"\n";
        }
        reg += kDefuKey + "\"0\"=\"1,\\\"Grille\\\",75.00,2.50,6.00,0,0,0,0\"\n";
        WriteBytes(dir_.File("user.reg"), reg);
        std::filesystem::remove(settings_);
        const LegacyImport result = ImportRegistrySettings();
        ASSERT_TRUE(result.imported);
        using Cut = std::vector<std::pair<std::string, std::size_t>>;
        EXPECT_EQ(result.cutLists, (c.cut ? Cut{{"Venmora_Duct.cfg", c.kept}} : Cut{}));
        EXPECT_LE(std::filesystem::file_size(settings_), venmora::kMaxTextFileSize);
        // Read back as every later start reads it: whole, without a message.
        const std::optional<venmora::IniDocument> back = venmora::ReadSettings(settings_);
        ASSERT_TRUE(back);
        for (const auto &[list, fields] : {std::pair<const char *, std::size_t>{"Venmora_Duct.cfg", 16 * c.kept},
                                           {"Venmora_Defu.cfg", 9}}) {
            std::vector<std::string> read;
            std::vector<venmora::StyleMessage> messages;
            venmora::LoadConfigListFromSection(*back, list, read, &messages);
            EXPECT_TRUE(messages.empty()) << list;
            EXPECT_EQ(read.size(), fields) << list;
        }
    }
}

// The folder of the last style file is a Windows path in user.reg: it is
// carried over as the folder the prefix's drive letters give, found as Wine
// finds it (letter case aside), or left out so that the default folder
// applies.
TEST_F(LegacyImportTest, TheStyleFileFolderIsTheFolderThePrefixsDriveLettersGive)
{
    namespace fs = std::filesystem;
    const fs::path prefix = dir_.File("prefix");
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    const fs::path styles = prefix / "drive_c/users/tanaka/Documents/Styles";
    const fs::path work = dir_.File("work");
    fs::create_directories(styles);
    fs::create_directories(work / "Projects");
    fs::create_directories(prefix / "dosdevices");
    fs::create_symlink(work, prefix / "dosdevices/d:");
    WriteBytes((styles / "list.cfg").string(), "");

    auto imported = [&](const std::string &windowsPath) -> std::optional<std::string> {
        std::string escaped;
        for (char c : windowsPath)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        WriteBytes(prefix / "user.reg", Hive(kKey + "\"CfgPath\"=\"" + escaped + "\"\n"));
        fs::remove(settings_);
        ImportRegistrySettings();
        const std::string ini = ReadBytes(settings_);
        const std::size_t at = ini.find("\nCfgPath=");
        if (at == std::string::npos)
            return std::nullopt;
        return ini.substr(at + 9, ini.find('\n', at + 1) - at - 9);
    };
    const std::string mapped = fs::canonical(styles).string();
    const struct {
        const char *windowsPath;
        std::optional<std::string> folder;
    } cases[] = {
        {"C:\\users\\tanaka\\Documents\\Styles", mapped},
        {"c:\\Users\\TANAKA\\documents\\styles\\", mapped},
        {"C:/users/tanaka/Documents/Styles", mapped},
        {"D:\\Projects", fs::canonical(work / "Projects").string()},
        {"D:", fs::canonical(work).string()},
        {"E:\\Styles", std::nullopt},                       // a drive the prefix does not know
        {"C:\\users\\nobody\\Documents", std::nullopt},     // a folder that is not there
        {"C:\\users\\tanaka\\Documents\\Styles\\list.cfg", std::nullopt},  // a file
        {"C:\\users\\tanaka\\..\\tanaka", std::nullopt},
        {"\\\\server\\share\\Styles", std::nullopt},
        {"Styles", std::nullopt},
        {"CC:\\Styles", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(imported(c.windowsPath), c.folder) << c.windowsPath;

    // The drive's link, where the prefix has one, names drive C too.
    fs::create_symlink(work, prefix / "dosdevices/c:");
    EXPECT_EQ(imported("C:\\Projects"), fs::canonical(work / "Projects").string());
    EXPECT_EQ(imported("C:\\users\\tanaka\\Documents\\Styles"), std::nullopt);
}

} // namespace
