#include "calc/air.h"

#include <cmath>

#include "calc/elementary.h"

namespace venmora {

namespace {

// Saturation vapour pressure over water in Pa at T kelvin: Sonntag (1990) up
// to 100 °C, the IAPWS saturation line (Wagner and Pruss) above it.
double SaturationPressurePa(double tempC, double T) {
    double lnEw;
    if (tempC <= 100.0) {
        lnEw = -6096.9385 / T + 21.2409642 - 0.02711193 * T + 0.00001673952 * T * T +
               2.433502 * std::log(T);
    } else {
        const double Tc = 647.096;
        const double tau = 1.0 - T / Tc;
        lnEw = 16.90945787901522 +
               (Tc / T) * (-7.85951783 * tau + 1.84408259 * std::pow(tau, 1.5) +
                           -11.7866497 * tau * tau * tau + 22.6807411 * std::pow(tau, 3.5) +
                           -15.9618719 * std::pow(tau, 4.0) + 1.80122502 * std::pow(tau, 7.5));
    }
    return std::exp(lnEw);
}

bool FinitePositive(double x) { return std::isfinite(x) && x > 0.0; }

}  // namespace

double SaturationVapourPressurePa(double tempC) { return SaturationPressurePa(tempC, tempC + 273.15); }

AirProperties CalcAirProperties(double pressureKPa, double tempC, double humidityPct) {
    AirProperties out;
    const double Ph = 10.0 * pressureKPa;  // hPa
    const double T = tempC + 273.15;
    const double ew = SaturationPressurePa(tempC, T);
    const double Pv = ew * 0.01 * humidityPct / 100.0;  // hPa
    if (Pv > Ph) return out;

    const double density = 353.18295 / T * (Ph / 1013.25) * (1.0 - 0.378 * Pv / Ph);
    const double viscosity = 0.00001859 + 0.0000000432 * (tempC - 27.0);
    // A state outside the formulas' range (NaN vapour pressure, zero pressure,
    // absolute zero) must not reach the friction loss as if it were air.
    if (!FinitePositive(density) || !FinitePositive(viscosity)) return out;

    out.result = 1;
    out.density = density;
    out.viscosity = viscosity;
    return out;
}

namespace {

// Ducts per stage: enough independent work to overlap, small enough for the
// stack.
constexpr std::size_t kBlock = 32;

// One block of CalcFrictionLosses (n <= kBlock), two ducts side by side.
// Every duct goes through the same operations in the same order as the
// formula reads, laminar and turbulent branch alike, and keeps the one its
// Reynolds number calls for; only the order across ducts differs. The
// single-duct call runs this too, so the two can never part.
[[gnu::always_inline]] inline void FrictionBlock(const FrictionAir& air, const double* D, const double* v, double* out,
                                              std::size_t n) {
    // Inputs copied so that an odd count can repeat its last duct.
    double Dp[kBlock], vp[kBlock], r[kBlock];
    for (std::size_t i = 0; i < n; ++i) {
        Dp[i] = D[i];
        vp[i] = v[i];
    }
    if (n % 2 != 0) {
        Dp[n] = D[n - 1];
        vp[n] = v[n - 1];
    }
    const std::size_t pairs = (n + 1) / 2;
    const Pair viscosity = Splat(air.viscosity), density = Splat(air.density), roughness = Splat(air.roughness),
               gravity = Splat(air.gravity);
    Pair Re[kBlock / 2], A[kBlock / 2], B[kBlock / 2], L[kBlock / 2];
    // Explicit Colebrook form (Zigrang-Sylvester): three logarithms per duct,
    // each stage over the whole block so that they overlap.
    for (std::size_t p = 0; p < pairs; ++p) {
        const Pair Dv = LoadPair(Dp + 2 * p);
        const Pair Dm = Dv / Splat(1000.0);
        Re[p] = Dm * LoadPair(vp + 2 * p) / viscosity * density;
        A[p] = roughness / Dv / Splat(3.7);
        B[p] = Splat(5.02) / Re[p];
        L[p] = Log10Pair(A[p] + Splat(13.0) / Re[p]);
    }
    for (std::size_t p = 0; p < pairs; ++p) L[p] = Log10Pair(A[p] - B[p] * L[p]);
    for (std::size_t p = 0; p < pairs; ++p) L[p] = Log10Pair(A[p] - B[p] * L[p]);
    for (std::size_t p = 0; p < pairs; ++p) {
        const Pair Dm = LoadPair(Dp + 2 * p) / Splat(1000.0);
        const Pair vv = LoadPair(vp + 2 * p);
        const Pair f = Splat(-2.0) * L[p];
        const Pair lambda = Re[p] < Splat(2000.0) ? Splat(64.0) / Re[p] : Splat(1.0) / (f * f);
        StorePair(r + 2 * p, lambda / Dm * (vv * vv) * Splat(0.5) * density / gravity);
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = r[i];
}

[[gnu::always_inline]] inline void EquivalentBlock(const double* W, const double* H, double* out, std::size_t n) {
    double area[kBlock], sum[kBlock];
    for (std::size_t i = 0; i < n; ++i) area[i] = PowFiveEighths(W[i] * H[i]);
    // Along a run of rectangles the sum W + H often repeats from one to the
    // next (one side a step wider, the other a step lower): same argument,
    // same power.
    for (std::size_t i = 0; i < n; ++i) {
        const double s = W[i] + H[i];
        sum[i] = i > 0 && s == W[i - 1] + H[i - 1] ? sum[i - 1] : FourthRoot(s);
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = 1.3 * area[i] / sum[i];
}

}  // namespace

void CalcFrictionLosses(const FrictionAir& air, const double* diameterMm, const double* velocity,
                        double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; i += kBlock) {
        const std::size_t m = n - i < kBlock ? n - i : kBlock;
        FrictionBlock(air, diameterMm + i, velocity + i, out + i, m);
    }
}

double CalcFrictionLoss(const FrictionAir& air, double diameterMm, double velocity) {
    double out;
    FrictionBlock(air, &diameterMm, &velocity, &out, 1);
    return out;
}

void EquivalentDiameters(const double* widthMm, const double* heightMm, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; i += kBlock) {
        const std::size_t m = n - i < kBlock ? n - i : kBlock;
        EquivalentBlock(widthMm + i, heightMm + i, out + i, m);
    }
}

double EquivalentDiameter(double widthMm, double heightMm) {
    double out;
    EquivalentBlock(&widthMm, &heightMm, &out, 1);
    return out;
}

}  // namespace venmora
