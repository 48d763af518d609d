// The real program on a real X server with a window manager that frames its
// windows (twm): the place and size the user leaves are the ones the next
// start shows, however often it starts, and no stored value, however large
// or small, keeps it from opening at once.
#include "program_run.h"
#include "x_session.h"

#include "platform/cpu_time.h"
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace xtest {
void PrintTo(const Rect &r, std::ostream *out)
{
    *out << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}
} // namespace xtest

namespace {

using namespace xtest;
using venmora::test::kMaxCostOverPlain;
using venmora::test::kRounds;
namespace fs = std::filesystem;

constexpr std::array<const char *, 6> kPlacementKeys = {"Top", "Left", "Width", "Height", "D_prop", "H_prop"};

struct Placement {
    std::array<int, 6> values{};
    bool operator==(const Placement &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Placement &p)
{
    for (std::size_t i = 0; i < kPlacementKeys.size(); ++i)
        out << (i ? " " : "") << kPlacementKeys[i] << "=" << p.values[i];
    return out;
}

// One start of the program: from its launch to the end of its run.
struct StartRecord {
    bool windowShown = false;
    Rect frame;       // the window as the user sees it, frame included
    ProgramEnd end;
};

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XTEST_NEED(!FindProgram("Xvfb").empty(), "Xvfb is not installed: scripts/install-deps.sh installs it");
        char pattern[] = "/tmp/venmora-x11-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        settings_ = home_ + "/BRIVANE/Venmora/settings.ini";
        fs::create_directories(home_ + "/BRIVANE/Venmora");
        session_ = std::make_unique<XSession>();
        ASSERT_TRUE(session_->Ready()) << session_->Error();
    }

    void TearDown() override
    {
        session_.reset();
        if (!home_.empty())
            fs::remove_all(home_);
    }

    void WriteSettings(const std::string &window)
    {
        std::ofstream(settings_, std::ios::binary) << "[Common]\nLang=0\n[Window]\n" << window;
    }

    Placement Stored() const
    {
        const venmora::IniFile ini(settings_);
        Placement p;
        for (std::size_t i = 0; i < kPlacementKeys.size(); ++i)
            p.values[i] = ini.ReadInteger("Window", kPlacementKeys[i], -1);
        return p;
    }

    // Starts the program, waits for its framed window, and closes it as the
    // user does, through the frame's close.
    StartRecord StartAndClose(long long addressSpaceBytes = 0)
    {
        StartRecord run;
        Program program({{"DISPLAY", session_->Name()},
                         {"QT_QPA_PLATFORM", "xcb"},
                         {"XDG_CONFIG_HOME", home_},
                         {"WINEPREFIX", home_ + "/no-wine-prefix"},
                         {"LANG", "C.UTF-8"},
                         {"LC_ALL", ""},
                         {"QT_FONT_DPI", ""}},
                        addressSpaceBytes);
        const unsigned long window = session_->WaitForWindow(program.Pid(), kDeadlineMs);
        run.windowShown = window != 0;
        if (window) {
            run.frame = session_->WaitForSteadyFrame(window, 300, kDeadlineMs);
            session_->Close(window);
        }
        run.end = program.Wait(kDeadlineMs);
        return run;
    }

    std::string home_;
    std::string settings_;
    std::unique_ptr<XSession> session_;
};

// A placement the user left and one the first start chose alike: every
// later start shows it, and no start changes what is stored.
TEST_F(WindowPlacementTest, PlacementHoldsThroughRepeatedStarts)
{
    struct Case {
        const char *what;
        const char *window;         // the [Window] section; none for a first start
        std::optional<Rect> frame;  // where the first start shows, when the seed says it
    } const cases[] = {
        {"stored placement", "Top=100\nLeft=120\nWidth=330\nHeight=420\nD_prop=80\nH_prop=90\n",
         Rect{120, 100, 330, 420}},
        {"first start", nullptr, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a folder of its own.
        fs::remove_all(fs::path(settings_).parent_path());
        fs::create_directories(fs::path(settings_).parent_path());
        if (c.window)
            WriteSettings(c.window);
        else
            std::ofstream(settings_, std::ios::binary) << "[Common]\nLang=0\n";
        const Placement seeded = Stored();
        const StartRecord first = StartAndClose();
        ASSERT_TRUE(first.windowShown);
        ASSERT_TRUE(first.end.exited);
        const Placement written = Stored();
        if (c.frame) {
            EXPECT_EQ(first.frame, *c.frame);
            EXPECT_EQ(written, seeded);
        }
        EXPECT_EQ(written.values[2], first.frame.width);
        EXPECT_EQ(written.values[3], first.frame.height);
        for (int cycle = 2; cycle <= 4; ++cycle) {
            SCOPED_TRACE("start " + std::to_string(cycle));
            const StartRecord run = StartAndClose();
            ASSERT_TRUE(run.windowShown);
            ASSERT_TRUE(run.end.exited);
            EXPECT_EQ(run.frame, first.frame);
            EXPECT_EQ(Stored(), written);
        }
    }
}

// A first start centres the window as the user sees it, its frame and
// caption included, on the screen, at either density.
TEST_F(WindowPlacementTest, AFirstStartIsCentredByItsFrame)
{
    for (const int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        SessionOptions options;
        options.dpi = dpi;
        session_.reset();
        session_ = std::make_unique<XSession>(options);
        ASSERT_TRUE(session_->Ready()) << session_->Error();
        std::ofstream(settings_, std::ios::binary) << "[Common]\nLang=0\n";
        const StartRecord run = StartAndClose();
        ASSERT_TRUE(run.windowShown);
        ASSERT_TRUE(run.end.exited);
        EXPECT_EQ(run.frame.x, (1280 - run.frame.width) / 2) << run.frame.width;
        EXPECT_EQ(run.frame.y, (1024 - run.frame.height) / 2) << run.frame.height;
    }
}

// Panels the user left taller than their rows need (the outlet panel has a
// row fewer than the duct panel): a start and close with nothing changed
// gives every key back as it was.
TEST_F(WindowPlacementTest, TallPanelsHoldThroughAPlainStartAndClose)
{
    for (const int height : {500, 700})
        for (const int panel : {90, 110, 150, 200, 300}) {
            const std::string section = "Top=100\nLeft=120\nWidth=330\nHeight=" + std::to_string(height) +
                                        "\nD_prop=" + std::to_string(panel) + "\nH_prop=" + std::to_string(panel) +
                                        "\n";
            SCOPED_TRACE(section);
            WriteSettings(section);
            const Placement seeded = Stored();
            const StartRecord run = StartAndClose();
            ASSERT_TRUE(run.windowShown);
            ASSERT_TRUE(run.end.exited);
            EXPECT_EQ(Stored(), seeded);
        }
}

TEST_F(WindowPlacementTest, AnyStoredSizeOpensAtOnceWithinTheScreen)
{
    struct Case {
        const char *what;
        const char *window;
    } const cases[] = {
        {"largest widget size", "Top=0\nLeft=0\nWidth=16777215\nHeight=16777215\n"},
        {"20000 x 20000", "Top=10\nLeft=10\nWidth=20000\nHeight=20000\n"},
        {"int range", "Top=2147483647\nLeft=-2147483648\nWidth=2147483647\nHeight=2147483647\n"},
        {"huge panels", "Top=10\nLeft=10\nWidth=330\nHeight=420\nD_prop=16777215\nH_prop=2147483647\n"},
        {"negative size", "Top=10\nLeft=10\nWidth=-300\nHeight=-400\nD_prop=-5\nH_prop=-5\n"},
        {"zero size", "Top=10\nLeft=10\nWidth=0\nHeight=0\nD_prop=0\nH_prop=0\n"},
    };
    // Xvfb's screen; twm keeps no part of it for panels.
    const Rect screen{0, 0, 1280, 1024};
    // "At once" is as cheaply, a few times over, as a window that fills the
    // screen by a plain stored size: its CPU time against a plain start of
    // the same round, just before it, on the machine as loaded as it is
    // then, the least of each over the rounds; and within a small part of
    // the memory a runaway window takes. A window that is not held to the
    // screen costs tens of times the CPU time and gigabytes, yet comes as
    // soon as a plain one: the time on the clock to the window tells
    // nothing of it, and on a loaded machine only how the cores were
    // shared.
    const auto plain = [&] {
        WriteSettings("Top=0\nLeft=0\nWidth=1280\nHeight=1024\n");
        return StartAndClose();
    };
    // Not counted: the session's first start pays for the program's files,
    // the fonts and the server's first window, which the later ones find
    // ready.
    ASSERT_TRUE(plain().windowShown);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StartRecord run, reference;
        double cpu = 0, leastCpu = 1e300, leastPlainCpu = 1e300;
        for (int round = 1;; ++round) {
            reference = plain();
            ASSERT_TRUE(reference.windowShown);
            WriteSettings(c.window);
            // A runaway window reached 1.6 GB; a normal start needs a fraction.
            run = StartAndClose(4LL << 30);
            ASSERT_TRUE(run.windowShown);
            leastPlainCpu = std::min(leastPlainCpu, reference.end.cpuSeconds);
            leastCpu = std::min(leastCpu, run.end.cpuSeconds);
            cpu = leastCpu / std::max(leastPlainCpu, venmora::test::kLeastReferenceCpuSeconds);
            if (cpu < kMaxCostOverPlain || round == kRounds)
                break;
        }
        EXPECT_LT(cpu, kMaxCostOverPlain) << leastCpu << " s of CPU time against " << leastPlainCpu;
        EXPECT_TRUE(run.end.exited);
        EXPECT_LT(run.end.maxRssKb, 400 * 1024);
        EXPECT_GE(run.frame.x, screen.x);
        EXPECT_GE(run.frame.y, screen.y);
        EXPECT_LE(run.frame.x + run.frame.width, screen.width);
        EXPECT_LE(run.frame.y + run.frame.height, screen.height);
        const Placement written = Stored();
        EXPECT_EQ(written.values[2], run.frame.width);
        EXPECT_EQ(written.values[3], run.frame.height);
        EXPECT_GE(written.values[4], 1);
        EXPECT_LE(written.values[4], screen.height);
        EXPECT_GE(written.values[5], 1);
        EXPECT_LE(written.values[5], screen.height);
        RecordProperty(std::string("cpu_over_plain_") + std::to_string(&c - cases), std::to_string(cpu));
        RecordProperty(std::string("max_rss_kb_") + std::to_string(&c - cases), static_cast<int>(run.end.maxRssKb));
    }
}

} // namespace
