#include "calc/air.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "calc_fixture.h"

namespace venmora {
namespace {

using test::PlainEquivalentDiameter;
using test::PlainFrictionLoss;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(AirPropertiesTest, DensityAndViscosityOfPossibleStates) {
    struct Case {
        double P, t, RH;
        double density;
    };
    const Case cases[] = {
        {101.325, 20.0, 0.0, 1.2047858},
        {101.325, 20.0, 100.0, 1.1942719},
        {101.325, 100.0, 99.0, 0.5919661},  // last °C of the first vapour formula
        {101.325, 150.0, 10.0, 0.6863891},  // second vapour formula
    };
    for (const Case& c : cases) {
        const AirProperties a = CalcAirProperties(c.P, c.t, c.RH);
        EXPECT_EQ(a.result, 1) << c.t << " °C " << c.RH << " %";
        EXPECT_NEAR(a.density, c.density, 5e-8) << c.t << " °C " << c.RH << " %";
        // The viscosity follows the temperature alone.
        EXPECT_DOUBLE_EQ(a.viscosity, 0.00001859 + 0.0000000432 * (c.t - 27.0));
    }
    EXPECT_NEAR(CalcAirProperties(101.325, 20.0, 0.0).viscosity, 1.82876e-5, 1e-12);
}

TEST(AirPropertiesTest, VapourAboveAirPressureIsImpossible) {
    // At exactly 100 °C the vapour pressure is about 1014.19 hPa.
    EXPECT_EQ(CalcAirProperties(101.325, 100.0, 100.0).result, -1);
    EXPECT_EQ(CalcAirProperties(101.325, 100.0, 99.0).result, 1);
}

// Saturated air at exactly the air pressure is still air: only a vapour
// pressure above it is refused. Pressures are chosen so that 10 x P (hPa)
// is the vapour pressure to the last bit, and one double below it.
TEST(AirPropertiesTest, VapourEqualToAirPressureIsPossible) {
    int found = 0;
    for (double t : {20.0, 60.0, 100.0, 150.0}) {
        for (double RH : {100.0, 99.0, 50.0, 37.5}) {
            const double Pv = SaturationVapourPressurePa(t) * 0.01 * RH / 100.0;  // hPa
            double P = Pv / 10.0;
            for (int i = 0; i < 4 && 10.0 * P != Pv; ++i) P = std::nextafter(P, 10.0 * P < Pv ? Inf : 0.0);
            if (10.0 * P != Pv) continue;
            ++found;
            EXPECT_EQ(CalcAirProperties(P, t, RH).result, 1) << t << " °C " << RH << " %";
            const double below = std::nextafter(P, 0.0);
            ASSERT_LT(10.0 * below, Pv);
            EXPECT_EQ(CalcAirProperties(below, t, RH).result, -1) << t << " °C " << RH << " %";
        }
    }
    EXPECT_GE(found, 8);
    EXPECT_NEAR(SaturationVapourPressurePa(20.0), 2339.25, 0.01);
    EXPECT_NEAR(SaturationVapourPressurePa(100.0), 101419, 1);
    EXPECT_NEAR(SaturationVapourPressurePa(150.0), 476159, 1);
}

// States outside the formulas used to come back as 1 with a NaN, zero or
// negative density, which then became every friction loss of the style.
TEST(AirPropertiesTest, StatesWithoutFinitePositiveAirAreRefused) {
    const struct {
        double P, t, RH;
    } cases[] = {
        {101.325, 400.0, 0.0},   // beyond the critical point: no vapour pressure
        {101.325, 374.0, 50.0},  // just beyond it
        {0.0, 20.0, 0.0},        // no air pressure
        {-10.0, 20.0, 0.0},
        {101.325, -273.15, 0.0},  // absolute zero
        {101.325, -300.0, 0.0},
        {NaN, 20.0, 0.0},
        {101.325, NaN, 0.0},
        {101.325, 20.0, NaN},
    };
    for (const auto& c : cases) {
        const AirProperties a = CalcAirProperties(c.P, c.t, c.RH);
        EXPECT_EQ(a.result, -1) << c.P << " kPa " << c.t << " °C " << c.RH << " %";
    }
}

TEST(FrictionLossTest, TurbulentAndLaminarBranches) {
    const AirProperties a = CalcAirProperties(101.325, 20.0, 0.0);
    struct Case {
        double D, v, roughness, loss;
    };
    const Case cases[] = {
        {200.0, 5.0, 0.15, 0.17205},
        {500.0, 10.0, 0.15, 0.20672},
        {200.0, 5.0, 0.0, 0.15079},  // smooth wall
        {10.0, 0.2, 0.15, 0.11935},  // laminar: the roughness plays no part
        {10.0, 0.2, 3.0, 0.11935},
    };
    for (const Case& c : cases) {
        const FrictionAir air{a.density, a.viscosity, c.roughness, 9.80665};
        EXPECT_NEAR(CalcFrictionLoss(air, c.D, c.v), c.loss, 5e-6) << c.D << " mm " << c.v << " m/s";
    }
}

TEST(FrictionLossTest, ReynoldsNumberOf2000IsTurbulent) {
    // Unit density and viscosity over a 1 m duct make Re = v exactly.
    const FrictionAir air{1.0, 1.0, 0.15, 9.80665};
    auto laminar = [](double v) { return 64.0 / v * (v * v) * 0.5 / 9.80665; };
    EXPECT_NEAR(CalcFrictionLoss(air, 1000.0, 1999.0), laminar(1999.0), 1e-9 * laminar(1999.0));
    EXPECT_GT(CalcFrictionLoss(air, 1000.0, 2000.0), 1.2 * laminar(2000.0));
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Batches of every length around the block size, laminar and turbulent
// ducts mixed, smooth and rough walls: each result to the last bit of the
// formula worked one duct at a time.
TEST(FrictionLossTest, BatchesGiveTheBitsOfSingleDucts) {
    std::mt19937 rng(2101);
    std::uniform_real_distribution<double> logD(0.0, 5.0), logV(-2.0, 2.0);
    const AirProperties a = CalcAirProperties(101.325, 20.0, 0.0);
    for (double roughness : {0.0, 0.15, 3.0}) {
        const FrictionAir air{a.density, a.viscosity, roughness, 9.80665};
        for (std::size_t n : {0u, 1u, 7u, 31u, 32u, 33u, 64u, 100u}) {
            std::vector<double> D(n), v(n), W(n), H(n), out(n), De(n);
            for (std::size_t i = 0; i < n; ++i) {
                D[i] = std::pow(10.0, logD(rng));
                v[i] = std::pow(10.0, logV(rng));
                W[i] = std::pow(10.0, logD(rng));
                H[i] = std::pow(10.0, logD(rng));
            }
            CalcFrictionLosses(air, D.data(), v.data(), out.data(), n);
            EquivalentDiameters(W.data(), H.data(), De.data(), n);
            for (std::size_t i = 0; i < n; ++i) {
                const double plain = PlainFrictionLoss(air, D[i], v[i]);
                ASSERT_TRUE(SameBits(out[i], plain)) << D[i] << " mm " << v[i] << " m/s";
                ASSERT_TRUE(SameBits(CalcFrictionLoss(air, D[i], v[i]), plain)) << D[i] << " mm " << v[i] << " m/s";
                ASSERT_TRUE(SameBits(De[i], PlainEquivalentDiameter(W[i], H[i]))) << W[i] << "x" << H[i];
                ASSERT_TRUE(SameBits(EquivalentDiameter(W[i], H[i]), De[i])) << W[i] << "x" << H[i];
            }
        }
    }
    // A run of rectangles: one side a step wider each time, the other now
    // and then a step lower, so the sum of the sides repeats.
    std::vector<double> W, H;
    for (int k = 0; k < 70; ++k) {
        W.push_back(16650.0 + 50.0 * k);
        H.push_back(16650.0 - 50.0 * (k / 3));
    }
    W.push_back(0.0), H.push_back(-0.0), W.push_back(-0.0), H.push_back(0.0);
    std::vector<double> De(W.size());
    EquivalentDiameters(W.data(), H.data(), De.data(), W.size());
    for (std::size_t i = 0; i < W.size(); ++i)
        ASSERT_TRUE(SameBits(De[i], PlainEquivalentDiameter(W[i], H[i]))) << W[i] << "x" << H[i];

    // Degenerate ducts give what the formula gives: inf, NaN.
    const FrictionAir air{a.density, a.viscosity, 0.15, 9.80665};
    const double D[] = {0.0, 200.0, 0.0};
    const double v[] = {5.0, 0.0, 0.0};
    double out[3];
    CalcFrictionLosses(air, D, v, out, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(out[i], PlainFrictionLoss(air, D[i], v[i])) ||
                                            (std::isnan(out[i]) && std::isnan(PlainFrictionLoss(air, D[i], v[i]))));
}

TEST(FrictionLossTest, EquivalentDiameter) {
    EXPECT_NEAR(EquivalentDiameter(400.0, 200.0), 304.675, 5e-4);
    // A square's equivalent diameter is 1.3 / 2^0.25 times its side.
    EXPECT_NEAR(EquivalentDiameter(250.0, 250.0), 250.0 / 0.9147747038, 1e-6);
}

}  // namespace
}  // namespace venmora
