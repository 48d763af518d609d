// Which styles the first start's fit looks at: each set of captions once,
// each set of numbers once, and no more than a bound of styles swept however
// long the list, the ones whose numbers run to the ends among them.
#include "app/startup_fit_styles.h"
#include "platform/cpu_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace venmora::startup;

namespace {

// The most styles of a kind a list holds.
constexpr int kLongestList = 16384;

bool Has(const std::vector<int> &v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(FitStyles, CaptionGroupsKeepTheFirstStyleOfEachSetOfUnits)
{
    const CaptionGroups g = GroupByCaptions({{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(g.first, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(g.groupOf, (std::vector<int>{0, 1, 0, 1, 2}));
    EXPECT_TRUE(GroupByCaptions({}).first.empty());
}

TEST(FitStyles, StylesWithTheSameNumbersAreSweptOnce)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<StyleNumbers> styles{{1, 2}, {1, 2}, {3, 2}, {nan, 2}, {nan, 2}, {1, 2}, {-0.0, 2}, {0.0, 2}};
    const std::vector<int> distinct = DistinctStyles(styles);
    // A number that is not a number equals itself here; -0 and 0 show
    // alike but are kept apart, which costs one sweep at most.
    EXPECT_EQ(distinct, (std::vector<int>{0, 2, 3, 6, 7}));
    const CaptionGroups one = GroupByCaptions(std::vector<std::vector<int>>(styles.size(), {0}));
    EXPECT_EQ(StylesToSweep(styles, distinct, one, 5, 2, 32), distinct);
}

TEST(FitStyles, ALongListIsSweptWithinTheBoundAndKeepsItsEnds)
{
    // 10,000 styles of two ranged numbers and a unit choice, in two caption
    // groups; the ends of each ranged number lie deep inside the list.
    std::vector<StyleNumbers> styles;
    std::vector<std::vector<int>> units;
    for (int i = 0; i < 10000; ++i) {
        styles.push_back({5.0 + (i % 97) * 0.01, 1.0 + (i % 89) * 0.01, double(i % 2)});
        units.push_back({i % 2});
    }
    styles[6001][0] = 0.5;    // the lowest velocity
    styles[7002][0] = 40.0;   // the highest
    styles[8003][1] = 0.001;  // the lowest loss
    styles[9004][1] = 30.0;   // the highest
    const CaptionGroups groups = GroupByCaptions(units);
    const std::vector<int> distinct = DistinctStyles(styles);
    ASSERT_GT(distinct.size(), 1000u);
    for (const std::size_t limit : {std::size_t{16}, std::size_t{32}}) {
        SCOPED_TRACE(limit);
        const std::vector<int> swept = StylesToSweep(styles, distinct, groups, 4321, 2, limit);
        EXPECT_LE(swept.size(), limit);
        EXPECT_GE(swept.size(), std::min<std::size_t>(limit, 8));
        EXPECT_TRUE(std::is_sorted(swept.begin(), swept.end()));
        EXPECT_TRUE(std::adjacent_find(swept.begin(), swept.end()) == swept.end());
        for (const int must : {4321, 0, 1, 6001, 7002, 8003, 9004})
            EXPECT_TRUE(Has(swept, must)) << must;
    }
    // A bound too small for all of them keeps the first chosen.
    EXPECT_EQ(StylesToSweep(styles, distinct, groups, 4321, 2, 2), (std::vector<int>{4321, 6001}));
    EXPECT_TRUE(StylesToSweep(styles, distinct, groups, 4321, 2, 0).empty());
}

TEST(FitStyles, MoreSetsOfUnitsThanTheBoundStillKeepTheEnds)
{
    // Every style in units of its own: the caption groups alone would fill
    // the bound with the first styles of the list.
    std::vector<StyleNumbers> styles;
    std::vector<std::vector<int>> units;
    for (int i = 0; i < 2000; ++i) {
        styles.push_back({5.0 + (i % 97) * 0.01, 1.0 + (i % 89) * 0.01});
        units.push_back({i});
    }
    styles[1500][0] = 40.0;
    styles[1800][1] = 0.001;
    const std::vector<int> swept =
        StylesToSweep(styles, DistinctStyles(styles), GroupByCaptions(units), 7, 2, 24);
    EXPECT_EQ(swept.size(), 24u);
    for (const int must : {7, 1500, 1800})
        EXPECT_TRUE(Has(swept, must)) << must;
}

TEST(FitStyles, EqualStylesAreFoundAtALookEach)
{
    // Each style is looked up among those before it by its hash, never
    // compared with each of them: the longest list of distinct styles costs
    // the search about what a list as long of one style again and again
    // does, each found at its first look, where a comparison with every
    // earlier style costs the distinct ones tens to hundreds of times as
    // much. Against that plain list rather than by growth: a list sixteen
    // times as long leaves the caches the shorter one sits in, and costs
    // even the hashed search forty times as much; and a start with the
    // longest list spends more on reading it than on the search.
    struct Lists {
        std::vector<StyleNumbers> numbers;
        std::vector<std::vector<int>> units;
    };
    const auto lists = [](bool distinct) {
        Lists l;
        for (int i = 0; i < kLongestList; ++i) {
            const int n = distinct ? i : 0;
            l.numbers.push_back({5.0 + n * 0.001, 1.0 + (n % 89) * 0.01, 4, 0.15, 101.325, 20, 0, double(n % 3)});
            l.units.push_back({n % 7, n, 0, 0, 0});
        }
        return l;
    };
    const Lists distinct = lists(true), same = lists(false);
    struct Search {
        const char *what;
        std::size_t (*run)(const Lists &);
    } const searches[] = {
        {"numbers", [](const Lists &l) { return DistinctStyles(l.numbers).size(); }},
        {"units", [](const Lists &l) { return GroupByCaptions(l.units).first.size(); }},
    };
    for (const Search &s : searches) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(s.run(distinct), std::size_t{kLongestList});
        ASSERT_EQ(s.run(same), 1u);
        const double cost = venmora::test::CpuRatio([&] { s.run(same); }, [&] { s.run(distinct); },
                                                    venmora::test::kMaxCostOverPlain);
        RecordProperty(std::string("cpu_over_one_style_again_") + s.what, std::to_string(cost));
        EXPECT_LT(cost, venmora::test::kMaxCostOverPlain);
    }
}

} // namespace
