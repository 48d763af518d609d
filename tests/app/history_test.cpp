#include "ui/flow_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using venmora::ui::HistoryCursorForKey;
using venmora::ui::HistoryCursorForWheel;
using venmora::ui::HistoryKey;
using venmora::ui::PushFlowHistory;
using List = std::vector<std::string>;

TEST(FlowHistory, PushKeepsNewestFirstWithoutRepeatingTheNewest)
{
    List h;
    PushFlowHistory(h, std::string("100"), 10);
    PushFlowHistory(h, std::string("50*3"), 10);
    PushFlowHistory(h, std::string("150"), 10);
    PushFlowHistory(h, std::string("150"), 10);   // equal to the newest: not added
    EXPECT_EQ(h, (List{"150", "50*3", "100"}));
    PushFlowHistory(h, std::string("100"), 10);   // equal to an older entry: added again
    EXPECT_EQ(h, (List{"100", "150", "50*3", "100"}));
    PushFlowHistory(h, std::string(" 100"), 10);  // blanks count
    EXPECT_EQ(h.front(), " 100");
}

TEST(FlowHistory, AFullListKeepsTheLastTenAndLosesItsOldestEvenWithoutInsert)
{
    List h;
    for (int i = 1; i <= 11; ++i)
        PushFlowHistory(h, std::to_string(i), 10);
    ASSERT_EQ(h.size(), 10u);
    EXPECT_EQ(h.front(), "11");
    EXPECT_EQ(h.back(), "2");
    PushFlowHistory(h, std::string("11"), 10);    // same as newest: only the oldest goes
    ASSERT_EQ(h.size(), 9u);
    EXPECT_EQ(h.front(), "11");
    EXPECT_EQ(h.back(), "3");
}

TEST(FlowHistory, KeysStopAtBothEnds)
{
    // List 150, 50*3, 100; cursor at the newest.
    struct Case { HistoryKey key; int from; int to; };
    const Case cases[] = {
        {HistoryKey::Up, 0, 1},       {HistoryKey::Up, 1, 2},   {HistoryKey::Up, 2, 2},
        {HistoryKey::Down, 2, 1},     {HistoryKey::Down, 0, 0}, {HistoryKey::PageDown, 2, 0},
        {HistoryKey::PageUp, 0, 2},   {HistoryKey::Other, 1, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HistoryCursorForKey(c.key, c.from, 3), c.to) << static_cast<int>(c.key) << " from " << c.from;
    EXPECT_EQ(HistoryCursorForKey(HistoryKey::Up, 0, 0), -1);   // empty list: nothing happens
    EXPECT_EQ(HistoryCursorForKey(HistoryKey::Up, 0, 1), 0);    // one entry serves the keys
}

TEST(FlowHistory, WheelWrapsAndNeedsTwoEntries)
{
    EXPECT_EQ(HistoryCursorForWheel(false, 0, 3), 1);
    EXPECT_EQ(HistoryCursorForWheel(false, 1, 3), 2);
    EXPECT_EQ(HistoryCursorForWheel(false, 2, 3), 0);   // oldest wraps to newest
    EXPECT_EQ(HistoryCursorForWheel(true, 0, 3), 2);    // newest wraps to oldest
    EXPECT_EQ(HistoryCursorForWheel(true, 2, 3), 1);
    EXPECT_EQ(HistoryCursorForWheel(true, 0, 1), -1);   // one entry: the wheel does nothing
    EXPECT_EQ(HistoryCursorForWheel(false, 0, 0), -1);
}
