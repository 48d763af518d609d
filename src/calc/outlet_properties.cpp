/*
 * Relates one outlet size to air flow both ways: the face velocity for an entered flow, and the
 * flow passed at the style's own velocity. Typed values are divided by the style's unit factors on
 * reading, and results multiplied by them for display. The properties routine ends by calling the
 * standard-flow routine, which reads the size texts again under its own shape rule.
 */
#include "calc/outlet_properties.h"

#include "calc/entry_text.h"
#include "calc/factors.h"
#include "units/number_text.h"

namespace venmora {

OutletStdFlowShown ShownOutletStdFlow(double Wm, double Hm, bool rectangular, const OutletStyleValues& style,
                                      const CalcEnv& env, const OutletFactors& f) {
    OutletStdFlowShown out;
    out.freeRatio = style.freeRatio * 100.0;
    const double fa = style.freeRatio;
    const double v = style.velocity;
    double Qstd;
    // A rectangle without a height above 0 takes the round formula, with Wm as diameter. Example:
    // 0.5 m x 0.4 m at ratio 0.7 and 2 m/s gives 0.2 × 3600 × 0.7 × 2 = 1008 m³/h.
    if (Wm > 0.0 && rectangular && Hm > 0.0)
        Qstd = Wm * Hm * 3600.0 * fa * v;
    else if (Wm > 0.0)
        Qstd = (Wm * 0.5) * (Wm * 0.5) * env.pi * 3600.0 * fa * v;
    else
        return out;
    out.stdFlow = Qstd * f.flow;
    return out;
}

OutletStdFlowResult CalcDiffuserStdFlow(const OutletSizeEntry& entry, const OutletStyleValues& style,
                                        const CalcEnv& env, const UnitTable& units) {
    OutletStdFlowResult out;
    const OutletFactors f = FactorsOf(style, units);
    const std::string& sep = env.localeSep;
    if (!f.valid || !PassesNumberTest(entry.widthText, sep)) return out;

    double value = 0.0;
    if (!ReadEditNumber(entry.widthText, sep, value)) return out;
    const double Wm = value / 1000.0 / f.length;
    const bool rectangular = entry.shapeCaption == "x";
    double Hm = 0.0;
    // A height that fails the number test leaves Hm at 0, hence the round formula.
    if (rectangular && PassesNumberTest(entry.heightText, sep)) {
        if (!ReadEditNumber(entry.heightText, sep, value)) return out;
        Hm = value / 1000.0 / f.length;
    }

    out.status = CalcStatus::Ok;
    const OutletStdFlowShown shown = ShownOutletStdFlow(Wm, Hm, rectangular, style, env, f);
    out.freeRatio = FormatFloat("0", shown.freeRatio);
    if (shown.stdFlow) out.stdFlow = FormatResult(*shown.stdFlow, 3, sep);
    return out;
}

OutletPropertiesResult CalcDiffuserProperties(const OutletSizeEntry& entry,
                                              const OutletStyleValues& style, const CalcEnv& env,
                                              const UnitTable& units) {
    OutletPropertiesResult out;
    const OutletFactors f = FactorsOf(style, units);
    const std::string& sep = env.localeSep;
    if (!f.valid || !PassesNumberTest(entry.flowText, sep)) return out;

    double value = 0.0;
    if (!ReadEditNumber(entry.flowText, sep, value)) {
        out.status = CalcStatus::ConversionError;
        out.badText = NormalizeDecimal(entry.flowText, sep);
        return out;
    }
    const double Q = value / f.flow;
    // Set before the width is read, so the early returns below still carry it.
    out.freeRatio = FormatFloat("0", style.freeRatio * 100.0);

    if (!PassesNumberTest(entry.widthText, sep)) return out;
    if (!ReadEditNumber(entry.widthText, sep, value)) {
        out.status = CalcStatus::ConversionError;
        out.badText = NormalizeDecimal(entry.widthText, sep);
        return out;
    }
    const double W = value / f.length;

    double A = env.pi * ((W / 2000.0) * (W / 2000.0));
    // An unconvertible height keeps the round area. W is taken beforehand because this read reuses
    // value.
    if (entry.heightVisible && PassesNumberTest(entry.heightText, sep) &&
        ReadEditNumber(entry.heightText, sep, value)) {
        const double H = value / f.length;
        if (H != 0.0) A = W / 1000.0 * H / 1000.0;
    }

    out.status = CalcStatus::Ok;
    // Example: 1008 m³/h on 500x400 at ratio 0.7 is 0.28 / 0.2 / 0.7 = 2 m/s.
    out.surfaceVelocity = FormatResult(Q / 3600.0 / A / style.freeRatio * f.velocity, 3, sep);
    out.stdFlow = CalcDiffuserStdFlow(entry, style, env, units);
    return out;
}

}  // namespace venmora
