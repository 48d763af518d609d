// The real window's place and size at start-up on the offscreen screen
// (the arithmetic itself is tested on an 800 x 600 screen in tests/app).
#include "startup_fixture.h"
#include "waits.h"

#include "platform/cpu_time.h"
#include "platform/ini_file.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace startup_test;

namespace {

class StartupWindowTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        ASSERT_EQ(screen.topLeft(), QPoint(0, 0));
        W = screen.width();
        H = screen.height();
    }

    static std::string Keys(int left, int top, int width, int height)
    {
        return "Left=" + std::to_string(left) + "\nTop=" + std::to_string(top) + "\nWidth=" +
               std::to_string(width) + "\nHeight=" + std::to_string(height) + "\n";
    }

    int W = 0;
    int H = 0;

    QRect Outer() const { return form_->frameGeometry(); }
};

TEST_F(StartupWindowTest, SavedPlacementIsPulledOntoTheScreen)
{
    struct Case {
        const char *what;
        std::string section;
        QRect expected;
    } const cases[] = {
        {"negative left and top", Keys(-50, -20, 300, 400), {0, 0, 300, 400}},
        {"right edge past the screen", Keys(W - 100, 10, 300, 400), {W - 300, 10, 300, 400}},
        {"right edge on the screen's edge", Keys(W - 300, 10, 300, 400), {W - 300, 10, 300, 400}},
        {"bottom edge past the screen", Keys(10, H - 50, 300, 400), {10, H - 400, 300, 400}},
        // Brought down to the available area (the offscreen screen has no
        // panels: the whole screen).
        {"wider than the screen", Keys(100, 10, W + 100, 400), {0, 10, W, 400}},
        {"larger than the screen", Keys(10, 10, 20000, 20000), {0, 0, W, H}},
        // Top falls back on the window's designed top.
        {"hexadecimal and a bad value", "Left=0x64\nTop=abc\nWidth=300\nHeight=400\n", {100, 123, 300, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings("[Window]\n" + c.section);
        TForm1 &f = Start();
        EXPECT_EQ(Outer(), c.expected);
        EXPECT_EQ(f.width(), Outer().width());
        form_.reset();
    }
}

TEST_F(StartupWindowTest, ZeroOrNegativeSizeIsNotApplied)
{
    // A stored place alone keeps the designed size.
    WriteSettings("[Window]\nTop=5\n");
    const QSize designed = Start().frameGeometry().size();
    form_.reset();
    WriteSettings("[Window]\nLeft=10\nTop=20\nWidth=0\nHeight=-5\n");
    TForm1 &f = Start();
    EXPECT_EQ(Outer().topLeft(), QPoint(10, 20));
    EXPECT_EQ(Outer().size(), designed);
    EXPECT_GT(f.width(), 0);
    EXPECT_GT(f.height(), 0);
}

TEST_F(StartupWindowTest, HugeValuesDoNotWrap)
{
    WriteSettings("[Window]\nLeft=2147483647\nTop=2147483647\nWidth=600\nHeight=500\n");
    Start();
    EXPECT_EQ(Outer(), QRect(W - 600, H - 500, 600, 500));
}

TEST_F(StartupWindowTest, PanelHeightsAtLeastOne)
{
    WriteSettings("[Window]\nD_prop=0\nH_prop=2\n");
    TForm1 &f = Start();
    EXPECT_EQ(f.d_pro->height(), 1);
    EXPECT_EQ(f.h_pro->height(), 2);
}

TEST_F(StartupWindowTest, HugeStoredSizesOpenAtOnceWithinTheScreen)
{
    // The start, the show and the first paint, as for a window that fills
    // the screen by a plain stored size: no more than a few times its cost.
    const auto open = [this](const std::string &window) {
        return [this, window] {
            WriteSettings("[Window]\nLeft=0\nTop=0\n" + window);
            TForm1 &f = Start();
            f.show();
            EXPECT_TRUE(gui_wait::Exposed(&f));
            f.grab();
            form_.reset();
        };
    };
    const auto plain = open("Width=" + std::to_string(W) + "\nHeight=" + std::to_string(H) + "\n");
    for (const char *section : {"Width=16777215\nHeight=16777215\nD_prop=16777215\nH_prop=16777215\n",
                                "Width=2147483647\nHeight=2147483647\nD_prop=2147483647\nH_prop=2147483647\n"}) {
        SCOPED_TRACE(section);
        const double cost = venmora::test::CpuRatio(plain, open(section), venmora::test::kMaxCostOverPlain);
        const std::string width = std::string(section).substr(6, std::string(section).find('\n') - 6);
        RecordProperty("cpu_over_a_plain_start_" + width, std::to_string(cost));
        EXPECT_LT(cost, venmora::test::kMaxCostOverPlain);
        WriteSettings(std::string("[Window]\nLeft=0\nTop=0\n") + section);
        TForm1 &f = Start();
        f.show();
        ASSERT_TRUE(gui_wait::Exposed(&f));
        EXPECT_LE(Outer().width(), W);
        EXPECT_LE(Outer().height(), H);
        EXPECT_LE(f.d_pro->height(), H);
        EXPECT_LE(f.h_pro->height(), H);
        form_.reset();
    }
}

// The [Window] keys as the last shut-down wrote them.
std::vector<int> StoredPlacement(const std::string &settings)
{
    const venmora::IniFile ini(settings);
    std::vector<int> values;
    for (const char *key : {"Top", "Left", "Width", "Height", "D_prop", "H_prop"})
        values.push_back(ini.ReadInteger("Window", key, -1));
    return values;
}

TEST_F(StartupWindowTest, PlacementHoldsThroughRepeatedStartsAndCloses)
{
    // The offscreen platform frames its windows with 2 pixels all round,
    // known only once a window is shown.
    const std::vector<int> seeded{100, 120, 330, 420, 80, 90};
    struct Case {
        const char *what;
        std::string section;
    } const cases[] = {
        {"stored placement", "[Window]\nTop=100\nLeft=120\nWidth=330\nHeight=420\nD_prop=80\nH_prop=90\n"},
        {"first start", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.section);
        std::vector<int> first;
        for (int cycle = 1; cycle <= 4; ++cycle) {
            SCOPED_TRACE(cycle);
            TForm1 &f = Start();
            f.show();
            ASSERT_TRUE(gui_wait::Exposed(&f));
            const QRect seen = Outer();
            form_.reset();
            const std::vector<int> written = StoredPlacement(settings_);
            EXPECT_EQ(written[0], seen.y());
            EXPECT_EQ(written[2], seen.width());
            if (c.section.empty() && cycle == 1)
                first = written;
            EXPECT_EQ(written, c.section.empty() ? first : seeded);
        }
    }
}

TEST_F(StartupWindowTest, TallPanelsHoldThroughAStartAndClose)
{
    // Panels stored taller than their rows (the outlet panel has a row fewer
    // than the duct panel) are shown lowered to their rows; a start and
    // close that leaves them alone gives every key back as it was, also
    // when the outlet tab was shown. A panel the user resizes keeps the new
    // height.
    for (const int height : {500, 700}) {
        for (const int panel : {90, 110, 150, 200, 300}) {
            const std::vector<int> seeded{100, 120, 330, height, panel, panel};
            const std::string section = "[Window]\nTop=100\nLeft=120\nWidth=330\nHeight=" +
                                        std::to_string(height) + "\nD_prop=" + std::to_string(panel) +
                                        "\nH_prop=" + std::to_string(panel) + "\n";
            SCOPED_TRACE(section);
            for (const bool outletShown : {false, true}) {
                WriteSettings(section);
                TForm1 &f = Start();
                f.show();
                ASSERT_TRUE(gui_wait::Exposed(&f));
                if (outletShown) {
                    f.PC_1->SetActivePage(f.TS_2);
                    QCoreApplication::processEvents();
                }
                EXPECT_LE(f.h_pro->height(), f.DiffuserPropsMaxHeight);
                form_.reset();
                EXPECT_EQ(StoredPlacement(settings_), seeded);
            }
        }
    }
    WriteSettings("[Window]\nTop=100\nLeft=120\nWidth=330\nHeight=500\nD_prop=300\nH_prop=300\n");
    TForm1 &f = Start();
    f.show();
    ASSERT_TRUE(gui_wait::Exposed(&f));
    ASSERT_TRUE(f.h_spli->ResizeTo(80));
    form_.reset();
    EXPECT_EQ(StoredPlacement(settings_), (std::vector<int>{100, 120, 330, 500, 300, 80}));
}

TEST_F(StartupWindowTest, SectionWithoutKeysIsAFirstStart)
{
    WriteSettings("[Window]\n");
    TForm1 &f = Start();
    const int ppi = f.PixelsPerInch();
    // At least as wide as the default: a wide font widens it
    // (startup_fit_test.cpp).
    // At least as high: a tall font heightens it for two candidate rows.
    EXPECT_GE(f.width(), ppi * 260 / 96);
    EXPECT_GE(f.height(), ppi * 340 / 96);
    EXPECT_EQ(Outer().topLeft(), QPoint((W - Outer().width()) / 2, (H - Outer().height()) / 2));
    // Both panels end two pixels below the duct panel's last row.
    EXPECT_EQ(f.d_pro->height(), std::max(f.M_wv->geometry().bottom(), f.L_da->geometry().bottom()) + 1 + 2);
    EXPECT_EQ(f.h_pro->height(), f.d_pro->height());
}

TEST_F(StartupWindowTest, DialogKeysAloneKeepTheDesignedPlaceAtTheFittedSize)
{
    WriteSettings("");
    const int fitted = Start().width();
    form_.reset();
    // In the platform's fonts the design's 260 pixels are too narrow for the
    // properties panels' values: the fit shows in the width.
    ASSERT_GT(fitted, 260);

    WriteSettings("[Window]\nCfgTop=5\nCfgLeft=7\n");
    TForm1 &f = Start();
    // The restore branch with every key at its current value: the window
    // stays at its designed place (within the screen), not centred, fitted
    // as a first start.
    EXPECT_EQ(Outer().topLeft(), QPoint(std::min(368, W - Outer().width()), 123));
    EXPECT_EQ(f.width(), fitted);
}

TEST_F(StartupWindowTest, FirstStartThroughTheAirDialogIsFitted)
{
    // A duct style whose air cannot hold its humidity: message 1150 and the
    // settings dialog during the start-up, which keeps its place in [Window].
    const std::string steam =
        "  1,\"Steam\",  2,  10.00,   1.00,   4.00,   0.15,101.32500, 150.00,100.00, 0, 0, 0, 0, 0, 0";
    WriteSettings(Section("Venmora_Duct.cfg", {kDuctStandard}) + Section("Venmora_Defu.cfg", {kDefuGrille}));
    const int fitted = Start().width();
    form_.reset();

    WriteSettings(Section("Venmora_Duct.cfg", {steam, kDuctStandard}) + Section("Venmora_Defu.cfg", {kDefuGrille}));
    ModalCloser closer;
    TForm1 &f = Start();
    ASSERT_EQ(Texts(), std::vector<std::string>{Str(1150)});
    EXPECT_TRUE(venmora::IniFile(settings_).ValueExists("Window", "CfgTop"));
    EXPECT_EQ(f.width(), fitted);
    EXPECT_EQ(Outer().topLeft(), QPoint((W - Outer().width()) / 2, (H - Outer().height()) / 2));
}

} // namespace
