// Shared set-up of the calculation tests: the unit table, the air of the
// example styles (101.325 kPa, 20 °C, 0 %) and the two example styles.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "calc/air.h"
#include "calc/elementary.h"
#include "calc/calc_types.h"
#include "calc/candidate_size.h"
#include "units/unit_table.h"

namespace venmora::test {

inline const UnitTable& Units() {
    static const UnitTable table = [] {
        UnitTable t;
        InitUnits(t, 9.80665);
        return t;
    }();
    return table;
}

// Density 1.2047858 kg/m³, viscosity 1.82876e-5 Pa·s.
inline CalcEnv StandardAir() {
    CalcEnv env;
    const AirProperties a = CalcAirProperties(101.325, 20.0, 0.0);
    env.density = a.density;
    env.viscosity = a.viscosity;
    return env;
}

// 10 m/s, 0.102 mmAq/m, aspect 4, roughness 0.15 mm, every unit the first
// of its group except the friction loss in mmAq/m.
inline DuctStyleValues ExampleDuctStyle() {
    DuctStyleValues s;
    s.maxVelocity = 10.0;
    s.maxLoss = 0.102;
    s.maxAspect = 4.0;
    s.roughness = 0.15;
    s.lossUnit = 1;
    return s;
}

// The "Standard" style as a style file stores it: 1.00 Pa/m, all units 0.
inline DuctStyleValues StandardDuctStyle() {
    DuctStyleValues s = ExampleDuctStyle();
    s.maxLoss = 1.00 / 9.80665;
    s.lossUnit = 0;
    return s;
}

// 75 % free area, 2.0 m/s, aspect limit 10, m³/h, m/s, mm, m².
inline OutletStyleValues ExampleOutletStyle() {
    OutletStyleValues s;
    s.velocity = 2.0;
    s.freeRatio = 0.75;
    s.maxAspect = 10.0;
    return s;
}

// The formulas as they read, one duct at a time.
inline double PlainFrictionLoss(const FrictionAir& air, double D, double v) {
    const double Dm = D / 1000.0;
    const double Re = Dm * v / air.viscosity * air.density;
    double lambda;
    if (Re < 2000.0) {
        lambda = 64.0 / Re;
    } else {
        const double A = air.roughness / D / 3.7;
        const double B = 5.02 / Re;
        const double L1 = Log10(A + 13.0 / Re);
        const double L2 = Log10(A - B * L1);
        const double L3 = Log10(A - B * L2);
        const double f = -2.0 * L3;
        lambda = 1.0 / (f * f);
    }
    return lambda / Dm * (v * v) * 0.5 * air.density / air.gravity;
}

inline double PlainEquivalentDiameter(double W, double H) {
    return 1.3 * PowFiveEighths(W * H) / FourthRoot(W + H);
}

// The entry a pick of a listed candidate leaves in the size boxes: its
// size text ("400x200", "250φ") split as the tab splits it, beside the
// flow the list was made for.
template <class Entry>
Entry PickOf(std::string_view size, const std::string& flow, const std::string& roundMark) {
    const CandidateSize c = SplitCandidateSize(size, roundMark);
    Entry e;
    e.flowText = flow;
    e.widthText = c.width;
    e.heightText = c.height;
    e.heightVisible = c.rectangular;
    e.shapeCaption = c.rectangular ? "x" : roundMark;
    return e;
}

}  // namespace venmora::test
