/*
 * Holds Log10, PowFiveEighths and FourthRoot to the C library by counting the doubles that lie
 * between both results. Seeded random arguments cover the wide ranges, fixed ones the edges where
 * the result must be exact. Log10Pair is compared with Log10 itself, so its accuracy rests on the
 * tests of the single form.
 */
#include "calc/elementary.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace venmora {
namespace {

// Distance in units in the last place between two finite doubles of one sign.
std::int64_t Ulps(double a, double b) {
    // Bit patterns of doubles with one sign are ordered like the values, so 1.0 and the next
    // double above it give 1.
    const auto ia = std::bit_cast<std::int64_t>(a), ib = std::bit_cast<std::int64_t>(b);
    return ia > ib ? ia - ib : ib - ia;
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Against the C library over the whole positive range (normal and
// subnormal) and, more densely, over the arguments the friction loss takes.
TEST(ElementaryTest, Log10WithinTwoUlpsOfTheLibrary) {
    std::mt19937_64 rng(101);
    // 1 is the smallest subnormal and the upper bound the largest finite double, so no draw is
    // zero, infinite or NaN.
    std::uniform_int_distribution<std::uint64_t> anyPositive(1, 0x7fef'ffff'ffff'ffffULL);
    std::uniform_real_distribution<double> colebrook(-7.0, 0.0);
    std::int64_t worst = 0;
    for (int i = 0; i < 2'000'000; ++i) {
        const double x = i % 2 ? std::bit_cast<double>(anyPositive(rng)) : std::pow(10.0, colebrook(rng));
        const double expected = std::log10(x);
        // Near zero a tiny error spans a huge number of doubles, so a zero must be met by a zero;
        // 99 stands for a miss and breaks the limit of 2.
        const std::int64_t d = expected == 0.0 ? (Log10(x) == 0.0 ? 0 : 99) : Ulps(Log10(x), expected);
        ASSERT_LE(d, 2) << std::hexfloat << x << " " << Log10(x) << " " << expected;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 2);
}

TEST(ElementaryTest, Log10OfSpecialAndExactValues) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x, expected;
    } cases[] = {
        {1.0, 0.0},       {10.0, 1.0},         {100.0, 2.0},   {1e-3, -3.0},  {0.0, -inf},
        {-0.0, -inf},     {inf, inf},          {0x1p-1074, std::log10(0x1p-1074)},
        {std::numeric_limits<double>::max(), std::log10(std::numeric_limits<double>::max())},
    };
    // Comparing bits also tells 0.0 from -0.0, which == would not.
    for (const auto& c : cases) EXPECT_TRUE(SameBits(Log10(c.x), c.expected)) << c.x << " " << Log10(c.x);
    for (double x : {-1.0, -inf, std::numeric_limits<double>::quiet_NaN(), -0x1p-1074})
        EXPECT_TRUE(std::isnan(Log10(x))) << x;
}

// A lane's result never depends on the other lane.
TEST(ElementaryTest, PairLanesAreIndependent) {
    const double xs[] = {1e-3, 0.0, 7.25, -1.0, 0x1p-1070, 1e300};
    for (double a : xs) {
        for (double b : xs) {
            const Pair r = Log10Pair(Pair{a, b});
            // NaNs may differ in their bits, so two NaNs count as equal.
            EXPECT_TRUE(SameBits(r[0], Log10(a)) || (std::isnan(r[0]) && std::isnan(Log10(a))));
            EXPECT_TRUE(SameBits(r[1], Log10(b)) || (std::isnan(r[1]) && std::isnan(Log10(b))));
        }
    }
}

TEST(ElementaryTest, PowersWithinTwoUlpsOfTheLibrary) {
    std::mt19937_64 rng(102);
    std::uniform_real_distribution<double> decades(-6.0, 14.0);
    for (int i = 0; i < 500'000; ++i) {
        const double x = std::pow(10.0, decades(rng));
        ASSERT_LE(Ulps(PowFiveEighths(x), std::pow(x, 0.625)), 2) << std::hexfloat << x;
        ASSERT_LE(Ulps(FourthRoot(x), std::pow(x, 0.25)), 2) << std::hexfloat << x;
    }
    EXPECT_EQ(PowFiveEighths(0.0), 0.0);
    EXPECT_EQ(FourthRoot(16.0), 2.0);
    // 256 is 2^8, and 8 x 5/8 = 5 gives 2^5 = 32 exactly.
    EXPECT_EQ(PowFiveEighths(256.0), 32.0);
}

}  // namespace
}  // namespace venmora
