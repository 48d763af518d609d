// Window placement at start-up, as pure arithmetic on an 800 x 600 screen.
#include <gtest/gtest.h>

#include <climits>

#include "app/startup_placement.h"

using namespace venmora::startup;

namespace {

const ScreenArea kScreen{0, 0, 800, 600};
// The same screen without a 30-pixel panel along its bottom edge.
const ScreenArea kAvailable{0, 0, 800, 570};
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
    EXPECT_EQ(RestoredBounds(c.stored, kCurrent, kScreen, kAvailable), c.expected) << c.what;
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
        RestoreCase{"the size of the available area stays", {0, 0, 800, 570}, {0, 0, 800, 570}},
        RestoreCase{"width 0 keeps the current width", {100, 10, 0, 400}, {100, 10, 312, 400}},
        RestoreCase{"negative height keeps the current height", {100, 10, 300, -5}, {100, 10, 300, 390}},
        RestoreCase{"zero width and a left that needed the current width",
                    {600, 10, 0, 400}, {488, 10, 312, 400}},
        RestoreCase{"most negative position", {INT_MIN, INT_MIN, 300, 400}, {0, 0, 300, 400}}));

// A size larger than the available area is brought down to it; the edge
// rules then place it as any other.
INSTANTIATE_TEST_SUITE_P(
    Bounded, RestoreOn800x600,
    ::testing::Values(
        RestoreCase{"wider than the screen", {100, 10, 900, 400}, {0, 10, 800, 400}},
        RestoreCase{"taller than the available area", {10, 100, 300, 590}, {10, 30, 300, 570}},
        RestoreCase{"20000 x 20000", {10, 10, 20000, 20000}, {0, 10, 800, 570}},
        RestoreCase{"the largest widget size", {0, 0, 16777215, 16777215}, {0, 0, 800, 570}},
        RestoreCase{"sums beyond the int range do not wrap",
                    {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 30, 800, 570}}));

TEST(Placement, ScreenWithAnOffsetOrigin)
{
    const ScreenArea screen{1920, 0, 800, 600};
    EXPECT_EQ(RestoredBounds({100, 10, 300, 400}, kCurrent, screen, screen), (OuterBounds{1920, 10, 300, 400}));
    EXPECT_EQ(RestoredBounds({2500, 10, 300, 400}, kCurrent, screen, screen), (OuterBounds{2420, 10, 300, 400}));
}

TEST(Placement, NoAvailableAreaBoundsNoSize)
{
    EXPECT_EQ(RestoredBounds({100, 10, 900, 700}, kCurrent, kScreen, {}), (OuterBounds{0, 0, 900, 700}));
}

TEST(Placement, PanelHeightsAreAtLeastOneAndAtMostTheAvailableHeight)
{
    struct Case {
        int stored, max, expected;
    } const cases[] = {
        {INT_MIN, 570, 1}, {-7, 570, 1}, {0, 570, 1}, {1, 570, 1}, {2, 570, 2}, {569, 570, 569},
        {570, 570, 570},   {5000, 570, 570}, {16777215, 570, 570}, {INT_MAX, 570, 570},
        {5000, 0, 5000},   // no screen: no upper bound
    };
    for (const Case &c : cases)
        EXPECT_EQ(RestoredPanelHeight(c.stored, c.max), c.expected) << c.stored << " within " << c.max;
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

// A first start keeps the whole window, frame included, on the work area: a
// window larger than it is made its size, one that overhangs it is moved on.
TEST(Placement, AFirstStartIsOnTheWorkArea)
{
    const ScreenArea work{0, 30, 800, 570};   // a panel across the top
    EXPECT_EQ(OnWorkArea({250, 100, 300, 400}, work), (OuterBounds{250, 100, 300, 400}));
    EXPECT_EQ(OnWorkArea({35, -10, 730, 629}, work), (OuterBounds{35, 30, 730, 570}));
    EXPECT_EQ(OnWorkArea({-100, 20, 1000, 400}, work), (OuterBounds{0, 30, 800, 400}));
    EXPECT_EQ(OnWorkArea({600, 500, 300, 200}, work), (OuterBounds{500, 400, 300, 200}));
    EXPECT_EQ(OnWorkArea({-5, -5, 300, 200}, {}), (OuterBounds{-5, -5, 300, 200}));
}

} // namespace

namespace {

// After a restart the restored bounds grow only where the client, the outer
// size less the frame, would be narrower or lower than the new font needs.
TEST(Placement, ARestartRaisesTheWindowByWhatTheClientLacksBesideTheFrame)
{
    const OuterBounds restored{120, 100, 372, 363};
    const ClientSize frame{8, 24};
    // A client that needs no more: as restored, whatever the frame.
    EXPECT_EQ(RaisedBounds(restored, {0, 0}, {372, 300}, kScreen, kAvailable), restored);
    EXPECT_EQ(RaisedBounds(restored, frame, {364, 339}, kScreen, kAvailable), restored);
    // Needing 20 pixels more than the frame leaves: 20 pixels taller, or
    // wider.
    EXPECT_EQ(RaisedBounds(restored, frame, {0, 359}, kScreen, kAvailable), (OuterBounds{120, 100, 372, 383}));
    EXPECT_EQ(RaisedBounds(restored, frame, {384, 0}, kScreen, kAvailable), (OuterBounds{120, 100, 392, 363}));
    // Pulled back onto the screen, and never taller or wider than the
    // available area.
    EXPECT_EQ(RaisedBounds({120, 300, 372, 363}, frame, {0, 400}, kScreen, kAvailable),
              (OuterBounds{120, 176, 372, 424}));
    EXPECT_EQ(RaisedBounds(restored, frame, {0, 2000}, kScreen, kAvailable), (OuterBounds{120, 30, 372, 570}));
    EXPECT_EQ(RaisedBounds({500, 100, 372, 363}, frame, {700, 0}, kScreen, kAvailable),
              (OuterBounds{92, 100, 708, 363}));
    EXPECT_EQ(RaisedBounds({500, 100, 372, 363}, frame, {900, 0}, kScreen, kAvailable),
              (OuterBounds{0, 100, 800, 363}));
    // A window already larger than the available area is not made smaller.
    EXPECT_EQ(RaisedBounds({0, 0, 372, 590}, frame, {100, 100}, kScreen, kAvailable), (OuterBounds{0, 0, 372, 590}));
}

} // namespace
