// Moist-air properties, friction loss of a round duct and the equivalent
// diameter of a rectangle: the physics every duct figure rests on.
// Pure functions on doubles; nothing here touches text or state.
#pragma once

#include <cstddef>

namespace venmora {

// Result of CalcAirProperties: `result` is 1 for a usable air state and -1
// for an impossible one; density/viscosity are meaningful only when 1.
struct AirProperties {
    int result = -1;
    double density = 0;    // kg/m³
    double viscosity = 0;  // Pa·s
};

// Reads the air pressure P (kPa), temperature t (°C) and relative humidity
// RH (%). Returns result 1 with the density and dynamic viscosity of that
// moist air, or -1 when the vapour pressure exceeds the air pressure or the
// state gives no finite, positive density or viscosity (a temperature beyond
// the vapour-pressure formulas, a pressure of 0, ...). The caller stores the
// two values only on 1, so an impossible state never replaces good ones.
AirProperties CalcAirProperties(double pressureKPa, double tempC, double humidityPct);

// Saturation vapour pressure over water (Pa) at tempC: the value
// CalcAirProperties compares, times 0.01 x RH / 100, with 10 x P (hPa).
double SaturationVapourPressurePa(double tempC);

// The air and duct wall that a friction loss depends on.
struct FrictionAir {
    double density = 0;    // kg/m³
    double viscosity = 0;  // Pa·s
    double roughness = 0;  // absolute roughness of the wall, mm
    double gravity = 9.80665;
};

// Friction loss (mmAq per metre) of a round duct of diameter D (mm) at the
// mean velocity v (m/s): Darcy-Weisbach with 64/Re below Re 2000 and the
// explicit Colebrook form above. Degenerate sizes give inf or NaN as they
// fall out of the formula; callers decide what to show.
double CalcFrictionLoss(const FrictionAir& air, double diameterMm, double velocity);

// The friction losses of n ducts at once: out[i] = CalcFrictionLoss(air,
// diameterMm[i], velocity[i]), to the last bit. Worked in stages across the
// ducts, so the divisions and logarithms of different ducts overlap instead
// of waiting on each other. `out` may not overlap the inputs.
void CalcFrictionLosses(const FrictionAir& air, const double* diameterMm, const double* velocity,
                        double* out, std::size_t n);

// Equivalent round diameter (mm) of a W x H rectangle (mm):
// 1.3 (WH)^0.625 / (W+H)^0.25.
double EquivalentDiameter(double widthMm, double heightMm);

// out[i] = EquivalentDiameter(widthMm[i], heightMm[i]) for n rectangles, to
// the last bit.
void EquivalentDiameters(const double* widthMm, const double* heightMm, double* out, std::size_t n);

}  // namespace venmora
