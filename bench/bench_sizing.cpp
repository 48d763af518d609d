// Cost of one sizing request: the duct candidates (search, rows and their
// texts), the outlet candidates, the velocity search against the plain
// step-by-step walk it replaces, the heaviest inputs the limits allow, and
// the number texts every row is made of.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/air.h"
#include "calc/duct_sizes.h"
#include "calc/outlet_sizes.h"
#include "calc/velocity_search.h"
#include "units/number_text.h"
#include "units/unit_table.h"

namespace {

using namespace venmora;

const UnitTable& Units() {
    static const UnitTable table = [] {
        UnitTable t;
        InitUnits(t, 9.80665);
        return t;
    }();
    return table;
}

CalcEnv Air() {
    CalcEnv env;
    const AirProperties a = CalcAirProperties(101.325, 20.0, 0.0);
    env.density = a.density;
    env.viscosity = a.viscosity;
    return env;
}

// The "Standard" duct style: 10 m/s, 1.00 Pa/m, aspect 4, 0.15 mm.
DuctStyleValues Standard() {
    DuctStyleValues s;
    s.maxVelocity = 10.0;
    s.maxLoss = 1.00 / 9.80665;
    s.maxAspect = 4.0;
    s.roughness = 0.15;
    return s;
}

OutletStyleValues Outlet() {
    OutletStyleValues s;
    s.velocity = 2.0;
    s.freeRatio = 0.75;
    s.maxAspect = 10.0;
    return s;
}

// The walk the search replaces: one friction loss per 0.001 m/s.
double PlainScan(double c, double Vmax, double Rmax, const FrictionAir& air, double pi) {
    auto R = [&](double v) { return CalcFrictionLoss(air, 1000.0 * DiameterAtVelocity(c, pi, v), v); };
    double v = 0.1;
    double d = 0.0;
    if (Vmax < 0.1 || R(0.1) > Rmax) return 0.0;
    for (;;) {
        d = DiameterAtVelocity(c, pi, v);
        v += 0.001;
        if (v > Vmax || R(v) > Rmax) break;
    }
    return 1000.0 * d;
}

void DuctTexts(benchmark::State& state, double flow, DuctStyleValues style) {
    const CalcEnv env = Air();
    const std::string text = std::to_string(flow);
    std::size_t rows = 0;
    for (auto _ : state) {
        DuctSizesResult r = CalcDuctSizes(text, style, env, Units());
        rows = r.rows.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void DuctValues(benchmark::State& state, double flow, DuctStyleValues style) {
    const CalcEnv env = Air();
    for (auto _ : state) {
        DuctCandidates k = ComputeDuctCandidates(flow, style, env, Units());
        benchmark::DoNotOptimize(k);
    }
}

void Search(benchmark::State& state, double flow, bool plain) {
    const CalcEnv env = Air();
    const DuctStyleValues s = Standard();
    const FrictionAir air{env.density, env.viscosity, s.roughness, env.gravity};
    const double c = flow / 3600.0;
    for (auto _ : state) {
        const double d = plain ? PlainScan(c, s.maxVelocity, s.maxLoss, air, env.pi)
                               : RoundDiameterSearch(c, s.maxVelocity, s.maxLoss, env.pi, air);
        benchmark::DoNotOptimize(d);
    }
}

void OutletTexts(benchmark::State& state, double flow, OutletStyleValues style) {
    const CalcEnv env = Air();
    const std::string text = std::to_string(flow);
    std::size_t rows = 0;
    for (auto _ : state) {
        OutletSizesResult r = CalcDiffuserSizes(text, style, env, Units());
        rows = r.rows.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void OutletValues(benchmark::State& state, double flow, OutletStyleValues style) {
    const CalcEnv env = Air();
    for (auto _ : state) {
        OutletCandidates k = ComputeOutletCandidates(flow, style, env, Units());
        benchmark::DoNotOptimize(k);
    }
}

// The heaviest duct inputs: the largest flow with the lowest velocity limit a
// diameter can meet and no aspect limit to speak of (the largest square and
// the longest rectangle run), and with a friction limit so tight that only
// the row cap ends the run.
DuctStyleValues SlowestAir() {
    DuctStyleValues s = Standard();
    s.maxVelocity = 0.1;
    s.maxLoss = 1e300;
    s.maxAspect = 1e300;
    return s;
}
DuctStyleValues TightestLoss() {
    DuctStyleValues s = Standard();
    s.maxLoss = 0.0001;
    s.maxAspect = 1e300;
    return s;
}
DuctStyleValues LargestLimits() {
    DuctStyleValues s = Standard();
    s.maxVelocity = 1e300;
    s.maxLoss = 1e300;
    s.maxAspect = 1e300;
    return s;
}
// The usual limits with a larger aspect limit: long runs that end by
// themselves (at 10,000,000 m³/h, 1,160 rows with 20, 2,024 with 50).
DuctStyleValues StandardWithAspect(double aspect) {
    DuctStyleValues s = Standard();
    s.maxAspect = aspect;
    return s;
}
OutletStyleValues OutletNoAspectLimit() {
    OutletStyleValues s = Outlet();
    s.maxAspect = 1e300;
    return s;
}

// The number texts of one result row, each over a spread of ordinary values
// (velocities, losses, pressures, sizes) so the branch predictor sees a mix.
const double kRowValues[] = {4.6428, 0.100563, 0.0129853, 3.0864, 0.0564977, 0.00573959, 9.99712, 1650.0,
                             275.0, 0.986195, 28274.3, 1.5, 0.0500001, 1234.5, 7.62, 101.325};

void RowTexts(benchmark::State& state, int kind) {
    std::size_t i = 0;
    for (auto _ : state) {
        const double v = kRowValues[i++ % std::size(kRowValues)];
        switch (kind) {
        case 0: benchmark::DoNotOptimize(FormatResult(v, 3)); break;
        case 1: benchmark::DoNotOptimize(FormatFloat("0", v)); break;
        case 2: benchmark::DoNotOptimize(FormatFloat("0.00", v)); break;
        default: benchmark::DoNotOptimize(FloatToText(v / 3.0)); break;
        }
    }
}

}  // namespace

BENCHMARK_CAPTURE(RowTexts, format_result_3, 0);
BENCHMARK_CAPTURE(RowTexts, pattern_0, 1);
BENCHMARK_CAPTURE(RowTexts, pattern_0_00, 2);
BENCHMARK_CAPTURE(RowTexts, float_to_text_15, 3);
BENCHMARK_CAPTURE(DuctTexts, standard_1000, 1000.0, Standard());
BENCHMARK_CAPTURE(DuctTexts, standard_1e7, 10'000'000.0, Standard());
BENCHMARK_CAPTURE(DuctValues, standard_1000, 1000.0, Standard());
BENCHMARK_CAPTURE(DuctValues, standard_1e7, 10'000'000.0, Standard());
BENCHMARK_CAPTURE(Search, bounded_1000, 1000.0, false);
BENCHMARK_CAPTURE(Search, bounded_1e7, 10'000'000.0, false);
BENCHMARK_CAPTURE(Search, plain_scan_1000, 1000.0, true);
BENCHMARK_CAPTURE(Search, plain_scan_1e7, 10'000'000.0, true);
BENCHMARK_CAPTURE(OutletTexts, ratio10_10000, 10'000.0, Outlet());
BENCHMARK_CAPTURE(OutletValues, ratio10_10000, 10'000.0, Outlet());
BENCHMARK_CAPTURE(DuctTexts, aspect20_1e7, 10'000'000.0, StandardWithAspect(20));
BENCHMARK_CAPTURE(DuctTexts, aspect50_1e7, 10'000'000.0, StandardWithAspect(50));
BENCHMARK_CAPTURE(DuctTexts, aspect100_1e7, 10'000'000.0, StandardWithAspect(100));
BENCHMARK_CAPTURE(DuctTexts, worst_slowest_air_1e7, 10'000'000.0, SlowestAir());
BENCHMARK_CAPTURE(DuctTexts, worst_tightest_loss_1e7, 10'000'000.0, TightestLoss());
BENCHMARK_CAPTURE(DuctTexts, worst_largest_limits_1e7, 10'000'000.0, LargestLimits());
BENCHMARK_CAPTURE(OutletTexts, worst_no_aspect_limit_1e12, 1e12, OutletNoAspectLimit());
