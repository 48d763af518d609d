// Settings files the program did not write, through the real start-up and
// the real shut-down: lines in other encodings, a file in UTF-16, style
// lists that cannot be lists, and how often the file is parsed.
#include "app/message_format.h"
#include "platform/allocation_count.h"
#include "platform/code_page_scope.h"
#include "platform/cpu_time.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "startup_fixture.h"
#include "styles/comma_text.h"

#include <QTemporaryDir>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <sys/inotify.h>
#include <unistd.h>

namespace startup_test {
namespace {

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A duct style named in Latin-1 (as an editor in that code page saves it), one
// named in CP932 and one in UTF-8: each name shows correctly when its
// encoding is UTF-8 or the legacy code page of the user's language, and all
// three lines are in the file byte for byte after the program has closed.
TEST_F(StartupTest, LinesInOtherEncodingsShowAndSurviveAStartAndAClose)
{
    const std::string latin1 = std::string("0=  1,\"Caf\xE9\"") + (kDuctStandard + 14);
    const std::string cp932 = std::string("1=  2,\"\x95\x57\x8F\x80\"") + (kDuctStandard + 14);
    const std::string utf8 = std::string("2=  3,\"\xE6\xA8\x99\xE6\xBA\x96\"") + (kDuctStandard + 14);
    const std::string styles = "[Venmora_Duct.cfg]\r\n" + latin1 + "\r\n" + cp932 + "\r\n" + utf8 + "\r\n";
    struct Case {
        venmora::LegacyCodePage codePage;
        std::vector<std::string> legible;  // names that must show as they are
    } const cases[] = {
        {venmora::LegacyCodePage::Windows1252, {"Caf\xC3\xA9", "\xE6\xA8\x99\xE6\xBA\x96"}},
        {venmora::LegacyCodePage::Cp932, {"\xE6\xA8\x99\xE6\xBA\x96", "\xE6\xA8\x99\xE6\xBA\x96"}},
    };
    CopyDefaultStyleFiles();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codePage == venmora::LegacyCodePage::Cp932 ? "CP932" : "Windows-1252");
        venmora::test::CodePageScope scope(c.codePage);
        WriteText(settings_, "[Common]\r\nLang=0\r\n" + styles);
        TForm1 &f = Start();
        ASSERT_EQ(f.DuctStyleNames.size(), 3u);
        EXPECT_EQ(f.DuctStyleNames[2], c.legible[1]);
        if (c.codePage == venmora::LegacyCodePage::Windows1252)
            EXPECT_EQ(f.DuctStyleNames[0], c.legible[0]);
        else
            EXPECT_EQ(f.DuctStyleNames[1], c.legible[0]);
        EXPECT_EQ(f.DuctStyleCB->ItemText(2), c.legible[1]);
        form_.reset();  // the shut-down writes its keys
        const std::string after = ReadFile(settings_);
        EXPECT_NE(after.find("\r\n" + latin1 + "\r\n" + cp932 + "\r\n" + utf8 + "\r\n"), std::string::npos);
        EXPECT_NE(after.find("[Window]"), std::string::npos);
    }
}

// A settings file in UTF-16 (as an editor may save it): the styles show, and
// after a start and a close the file is still UTF-16 in its byte order, the
// lines the program does not write byte for byte as they were.
TEST_F(StartupTest, AUtf16SettingsFileStaysUtf16AfterAStartAndAClose)
{
    CopyDefaultStyleFiles();
    const std::string kept = "; by hand\r\n[Venmora_Duct.cfg]\r\n0=  1,\"\xE6\xA8\x99\xE6\xBA\x96\"" +
                             std::string(kDuctStandard + 14) + "\r\n";
    for (const bool le : {true, false}) {
        SCOPED_TRACE(le ? "little-endian" : "big-endian");
        const auto utf16 = [le](const std::string &utf8) {
            std::string out;
            for (const char16_t u : QString::fromStdString(utf8).toStdU16String()) {
                const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
                out += le ? std::string{lo, hi} : std::string{hi, lo};
            }
            return out;
        };
        const std::string bom = le ? "\xFF\xFE" : "\xFE\xFF";
        WriteText(settings_, bom + utf16(kept + "[Common]\r\nLang=0\r\n"));
        TForm1 &f = Start();
        ASSERT_EQ(f.DuctStyleNames.size(), 1u);
        EXPECT_EQ(f.DuctStyleNames[0], "\xE6\xA8\x99\xE6\xBA\x96");
        form_.reset();  // the shut-down writes its keys
        const std::string after = ReadFile(settings_);
        EXPECT_EQ(after.substr(0, 2), bom);
        EXPECT_EQ(after.find(utf16(kept)), 2u);
        EXPECT_NE(after.find(utf16("[Window]\r\n")), std::string::npos);
    }
}

// A style list of commas: far more fields than a list can have refuses the
// section with a message and the styles come from the default file; a list
// that starts with an empty field gives no style and says so.
TEST_F(StartupTest, StyleListsOfCommasAreToldToTheUser)
{
    CopyDefaultStyleFiles();
    const std::string commas = "[Venmora_Duct.cfg]\n0=" + std::string(venmora::kMaxStyleListFields + 10, ',') + "\n";
    // The start with such a list costs about what a start with no list in
    // the settings file does, which takes the same styles from the default
    // file: the list is refused by its count, without a string made for
    // each of its fields, and what is left is its bytes read and written
    // back.
    const double cost = venmora::test::CpuRatio(
        [&] {
            WriteSettings("");
            Start();
            form_.reset();
        },
        [&] {
            WriteSettings(commas);
            Start();
            form_.reset();
        },
        venmora::test::kMaxCostOverPlain);
    RecordProperty("cpu_over_a_plain_start", std::to_string(cost));
    EXPECT_LT(cost, venmora::test::kMaxCostOverPlain);
    // Counted rather than timed, which holds on a loaded machine as on an
    // idle one: what the start allocates beyond a plain start's, the least
    // of a few of each, is what reading, parsing and keeping the line's
    // bytes take, a few times its size, where a string made for each of its
    // fields takes 32 bytes for each comma, kept wherever it is.
    const auto allocated = [&](const std::string &settings) {
        std::size_t least = SIZE_MAX;
        for (int run = 0; run < 3; ++run) {
            WriteSettings(settings);
            least = std::min(least, venmora::test::AllocationsOf([&] { Start(); }).bytes);
            form_.reset();
        }
        return least;
    };
    const std::size_t plainBytes = allocated(""), commaBytes = allocated(commas);
    const double perComma = (static_cast<double>(commaBytes) - static_cast<double>(plainBytes)) /
                            static_cast<double>(venmora::kMaxStyleListFields);
    RecordProperty("bytes_for_each_comma", std::to_string(perComma));
    std::printf("[ commas ] %zu bytes for a plain start, %zu with the commas: %.2f bytes a comma\n", plainBytes,
                commaBytes, perComma);
    EXPECT_LT(perComma, 8);
    boxes_.clear();
    WriteSettings(commas);
    TForm1 &f = Start();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, venmora::FormatStr(1321, {std::string("Venmora_Duct.cfg")}));
    EXPECT_EQ(boxes_[0].caption, Str(1094));
    ASSERT_FALSE(f.DuctStyleNames.empty());
    EXPECT_EQ(f.DuctStyleNames.front(), "Standard");
    form_.reset();

    boxes_.clear();
    WriteSettings("[Venmora_Defu.cfg]\n0=,,,,,,,,\n");
    TForm1 &g = Start();
    EXPECT_EQ(Texts(), std::vector<std::string>{Str(1106)});
    EXPECT_TRUE(g.DiffuserStyleNames.empty());
}

// An earlier version's duct list one style longer than a list can have: the
// first start carries over what loads back, tells how far, and loads it;
// the next start finds it as it was left, without a word.
TEST_F(StartupTest, AStyleListTooLongToCarryOverIsCarriedAsFarAsItLoadsAndSaidSo)
{
    CopyDefaultStyleFiles();
    QTemporaryDir prefix;
    const QByteArray savedPrefix = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    constexpr std::size_t kStyles = venmora::kMaxStyleListFields / 16;
    std::string reg = "WINE REGISTRY Version 2\n\n[Software\\\\Brivane\\\\Venmora\\\\Venmora_Duct.cfg] 1\n";
    for (std::size_t i = 0; i <= kStyles; ++i)
        reg += "\"" + std::to_string(i) + "\"=\"  1,\\\"Standard\\\"" + std::string(kDuctStandard + 14) + "\"\n";
    WriteText(prefix.filePath(QStringLiteral("user.reg")).toStdString(), reg);
    std::remove(settings_.c_str());
    TForm1 &f = Start();
    EXPECT_EQ(Texts(), std::vector<std::string>{venmora::FormatStr(1350, {std::string("Venmora_Duct.cfg"), kStyles})});
    EXPECT_EQ(f.DuctStyleNames.size(), kStyles);
    form_.reset();
    boxes_.clear();
    TForm1 &g = Start();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(g.DuctStyleNames.size(), kStyles);
    form_.reset();
    if (savedPrefix.isNull())
        qunsetenv("WINEPREFIX");
    else
        qputenv("WINEPREFIX", savedPrefix);
}

// A start reads the settings file once, however many of its steps read
// it: the file is opened once (inotify counts every open), and parsed
// once.
TEST_F(StartupTest, TheSettingsFileIsReadOncePerStart)
{
    CopyDefaultStyleFiles();
    WriteSettings("[Window]\nTop=40\nLeft=50\n[Settings]\nS_cnt=0\n" +
                  Section("Venmora_Duct.cfg", {kDuctStandard}) + Section("Venmora_Defu.cfg", {kDefuGrille}));
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The closes too: inotify merges an event into the same one right
    // before it, and two opens in a row would count as one.
    ASSERT_GE(::inotify_add_watch(watch, settings_.c_str(), IN_OPEN | IN_CLOSE), 0);
    const unsigned long long before = venmora::IniDocument::ParseCount();
    Start();
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(p)->len)
            opens += (reinterpret_cast<inotify_event *>(p)->mask & IN_OPEN) != 0;
    }
    ::close(watch);
    EXPECT_EQ(opens, 1) << "the start read the settings file " << opens << " times";
    EXPECT_EQ(venmora::IniDocument::ParseCount() - before, 1u);
    form_.reset();
}

} // namespace
} // namespace startup_test
