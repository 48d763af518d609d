#include "calc/velocity_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "calc_fixture.h"

namespace venmora {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

// The search as a designer would write it first: one friction evaluation per
// 0.001 m/s, the velocity a running sum.
double PlainScan(double c, double Vmax, double Rmax, const FrictionAir& air) {
    auto R = [&](double v) { return CalcFrictionLoss(air, 1000.0 * DiameterAtVelocity(c, kPi, v), v); };
    double v = 0.1;
    double d = 0.0;
    if (Vmax < 0.1 || R(0.1) > Rmax) return 0.0;
    for (;;) {
        d = DiameterAtVelocity(c, kPi, v);
        v += 0.001;
        if (v > Vmax || R(v) > Rmax) break;
    }
    return 1000.0 * d;
}

TEST(VelocityGridTest, EqualsTheRunningSum) {
    const VelocityGrid& grid = SharedVelocityGrid();
    double v = 0.1;
    // Three million steps reach 3,000 m/s, through 15 exponent ranges.
    for (std::int64_t k = 0; k < 3'000'000; ++k) {
        if (grid.At(k) != v) {
            FAIL() << "step " << k << ": " << grid.At(k) << " != " << v;
        }
        v += 0.001;
    }
}

TEST(VelocityGridTest, FirstAboveMatchesTheRunningSum) {
    const VelocityGrid& grid = SharedVelocityGrid();
    const double limits[] = {0.0, 0.05, 0.1, 0.1005, 0.125, 4.67, 10.0, 16.0, 100.0005, 2048.0};
    for (double limit : limits) {
        double v = 0.1;
        std::int64_t k = 0;
        while (!(v > limit)) {
            v += 0.001;
            ++k;
        }
        EXPECT_EQ(grid.FirstAbove(limit), k) << limit;
    }
    // 10 m/s itself is reached as 9.999999999999897, so it stays in range.
    EXPECT_EQ(grid.FirstAbove(10.0), 9901);
}

TEST(VelocityGridTest, TheSumStopsGrowingSomewhere) {
    const VelocityGrid& grid = SharedVelocityGrid();
    const std::int64_t k = grid.StallIndex();
    const double last = grid.At(k);
    EXPECT_EQ(last + 0.001, last);
    EXPECT_LT(grid.At(k - 1), last);
    EXPECT_EQ(grid.At(k + 1'000'000'000), last);
    EXPECT_EQ(grid.FirstAbove(last), -1);
    EXPECT_EQ(grid.FirstAbove(Inf), -1);
    EXPECT_EQ(grid.FirstAbove(NaN), -1);
}

TEST(RoundDiameterSearchTest, TheExampleEndsAt4670) {
    const CalcEnv env = test::StandardAir();
    const FrictionAir air{env.density, env.viscosity, 0.15, env.gravity};
    const double c = 1000.0 / 3600.0;
    const double d = RoundDiameterSearch(c, 10.0, 0.102, kPi, air);
    EXPECT_NEAR(d, 275.23, 0.005);
    EXPECT_EQ(d, 1000.0 * DiameterAtVelocity(c, kPi, SharedVelocityGrid().At(4569)));
    EXPECT_NEAR(SharedVelocityGrid().At(4569), 4.669, 1e-9);
}

// The bounded search must give the step-by-step walk's diameter bit for bit.
TEST(RoundDiameterSearchTest, SameAsThePlainScanOverManyFlows) {
    const CalcEnv env = test::StandardAir();
    struct Limits {
        double Vmax, Rmax, roughness;
    };
    const Limits styles[] = {
        {10.0, 0.102, 0.15},    // velocity-limited at large flows
        {6.5, 0.08, 0.0},       // smooth wall
        {8.0, 0.5, 3.0},        // rough wall, high loss limit
        {0.1004, 1.0, 0.15},    // a handful of steps
        {12.0, 0.003, 0.09},    // friction-limited almost everywhere
    };
    int compared = 0;
    for (const Limits& s : styles) {
        const FrictionAir air{env.density, env.viscosity, s.roughness, env.gravity};
        for (int i = 0; i <= 160; ++i) {
            const double Q = 0.01 * std::pow(10.0, 9.0 * i / 160.0);  // 0.01 .. 1e7 m³/h
            const double c = Q / 3600.0;
            const double fast = RoundDiameterSearch(c, s.Vmax, s.Rmax, kPi, air);
            const double plain = PlainScan(c, s.Vmax, s.Rmax, air);
            ASSERT_EQ(fast, plain) << Q << " m³/h, " << s.Vmax << " m/s, " << s.Rmax << " mmAq/m";
            ++compared;
        }
    }
    EXPECT_EQ(compared, 5 * 161);
}

TEST(RoundDiameterSearchTest, NoDiameterWhenTheFirstStepFails) {
    const CalcEnv env = test::StandardAir();
    const FrictionAir air{env.density, env.viscosity, 0.15, env.gravity};
    EXPECT_EQ(RoundDiameterSearch(1.0, 0.099, 1.0, kPi, air), 0.0);
    EXPECT_EQ(RoundDiameterSearch(1.0, 10.0, 1e-12, kPi, air), 0.0);
    EXPECT_GT(RoundDiameterSearch(1.0, 0.1, 1.0, kPi, air), 0.0);
}

// Limits the walk would never finish: a handful of evaluations still decide.
TEST(RoundDiameterSearchTest, HugeLimitsEndQuickly) {
    const CalcEnv env = test::StandardAir();
    const FrictionAir air{env.density, env.viscosity, 0.15, env.gravity};
    const double c = 1000.0 / 3600.0;

    const double friction = RoundDiameterSearch(c, 1e12, 5.0, kPi, air);
    const double slower = RoundDiameterSearch(c, 1e12, 4.0, kPi, air);
    EXPECT_GT(friction, 0.0);
    EXPECT_GT(slower, friction);  // a tighter loss limit needs a wider duct

    // Nothing ever fails: the diameter of the last value the sum reaches.
    const double last = SharedVelocityGrid().At(SharedVelocityGrid().StallIndex());
    EXPECT_EQ(RoundDiameterSearch(c, Inf, Inf, kPi, air), 1000.0 * DiameterAtVelocity(c, kPi, last));
    EXPECT_EQ(RoundDiameterSearch(c, NaN, Inf, kPi, air), 1000.0 * DiameterAtVelocity(c, kPi, last));
}

}  // namespace
}  // namespace venmora
