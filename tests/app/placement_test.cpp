// Window placement at start-up, as pure arithmetic on an 800 x 600 screen.
#include <gtest/gtest.h>

#include <climits>

#include "app/startup_placement.h"

using namespace venmora::startup;

namespace {

const ScreenArea kScreen{0, 0, 800, 600};
// The window as designed, before the saved values are applied.
const OuterBounds kCurrent{368, 123, 312, 390};

struct RestoreCase {
    const char *what;
    OuterBounds stored;
    OuterBounds expected;
};

class RestoreOn800x600 : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreOn800x600, PullsTheWindowOntoTheScreen)
{
    const RestoreCase &c = GetParam();
    EXPECT_EQ(RestoredBounds(c.stored, kCurrent, kScreen), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreOn800x600,
    ::testing::Values(
        RestoreCase{"inside the screen: as stored", {100, 50, 300, 400}, {100, 50, 300, 400}},
        RestoreCase{"negative left and top become 0", {-50, -20, 300, 400}, {0, 0, 300, 400}},
        RestoreCase{"right edge past the screen is pulled back", {700, 10, 300, 400}, {500, 10, 300, 400}},
        RestoreCase{"right edge exactly on the screen's edge stays", {500, 10, 300, 400}, {500, 10, 300, 400}},
        RestoreCase{"saved on a monitor to the right", {900, 10, 300, 400}, {500, 10, 300, 400}},
        RestoreCase{"bottom edge past the screen", {10, 500, 300, 400}, {10, 200, 300, 400}},
        RestoreCase{"wider than the screen: left 0, width kept", {100, 10, 900, 400}, {0, 10, 900, 400}},
        RestoreCase{"taller than the screen: top 0, height kept", {10, 100, 300, 700}, {10, 0, 300, 700}},
        RestoreCase{"width 0 keeps the current width", {100, 10, 0, 400}, {100, 10, 312, 400}},
        RestoreCase{"negative height keeps the current height", {100, 10, 300, -5}, {100, 10, 300, 390}},
        RestoreCase{"zero width and a left that needed the current width",
                    {600, 10, 0, 400}, {488, 10, 312, 400}},
        RestoreCase{"sums beyond the int range do not wrap",
                    {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}},
        RestoreCase{"most negative position", {INT_MIN, INT_MIN, 300, 400}, {0, 0, 300, 400}}));

TEST(Placement, ScreenWithAnOffsetOrigin)
{
    const ScreenArea screen{1920, 0, 800, 600};
    EXPECT_EQ(RestoredBounds({100, 10, 300, 400}, kCurrent, screen), (OuterBounds{1920, 10, 300, 400}));
    EXPECT_EQ(RestoredBounds({2500, 10, 300, 400}, kCurrent, screen), (OuterBounds{2420, 10, 300, 400}));
}

TEST(Placement, PanelHeightsAreAtLeastOne)
{
    EXPECT_EQ(RestoredPanelHeight(-7), 1);
    EXPECT_EQ(RestoredPanelHeight(0), 1);
    EXPECT_EQ(RestoredPanelHeight(1), 1);
    EXPECT_EQ(RestoredPanelHeight(2), 2);
    EXPECT_EQ(RestoredPanelHeight(5000), 5000);
}

TEST(Placement, DefaultClientSizeFollowsTheDensity)
{
    EXPECT_EQ(DefaultClientSize(96), (ClientSize{260, 340}));
    EXPECT_EQ(DefaultClientSize(100), (ClientSize{270, 354}));
    EXPECT_EQ(DefaultClientSize(110), (ClientSize{297, 389}));
    EXPECT_EQ(DefaultClientSize(120), (ClientSize{325, 425}));
    EXPECT_EQ(DefaultClientSize(144), (ClientSize{390, 510}));
    EXPECT_EQ(DefaultClientSize(192), (ClientSize{520, 680}));
}

TEST(Placement, FittedWidthCoversTheDeficitAtTheSlowestGrowingBox)
{
    struct Case {
        int client, deficit, max, expected;
    } const cases[] = {
        {260, 0, 1000, 260},    // wide enough: unchanged
        {260, -12, 1000, 260},  // room to spare: never narrower
        {260, 1, 1000, 263},    // 1 / 0.45 = 2.2, rounded up
        {260, 9, 1000, 280},    // 9 / 0.45 = 20 exactly
        {260, 10, 1000, 283},   // 22.2, rounded up
        {260, 40, 300, 300},    // held to the screen
        {260, 40, 260, 260},    // no room at all
        {400, 40, 300, 400},    // already wider than the screen: kept
        {260, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FittedClientWidth(c.client, c.deficit, c.max), c.expected)
            << c.client << " + deficit " << c.deficit << " within " << c.max;
}

TEST(Placement, DefaultPanelEndsTwoPixelsBelowItsLastRow)
{
    EXPECT_EQ(DefaultPanelHeight(92, 16), 110);
}

TEST(Placement, CentredOnTheWholeScreen)
{
    EXPECT_EQ(CentredBounds(300, 400, kScreen), (OuterBounds{250, 100, 300, 400}));
    // Odd remainders are truncated toward zero, also when negative.
    EXPECT_EQ(CentredBounds(301, 603, kScreen), (OuterBounds{249, -1, 301, 603}));
    EXPECT_EQ(CentredBounds(1000, 400, kScreen).left, -100);
}

} // namespace
