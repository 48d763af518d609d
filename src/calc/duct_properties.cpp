/*
 * Turns the typed texts of one duct size into numbers, works out its figures and writes them back
 * as display texts. Texts read are divided by the style's unit factors to reach internal units,
 * and results are multiplied by them before formatting. CalcDuctProperties derives velocity, loss
 * and dynamic pressure from the flow, then passes the same entry to CalcDuctStdFlow, which parses
 * it again under its own shape rule. That routine gets its numbers from ShownDuctStdFlow, which
 * builds on DuctStandardFlow. No state is kept between calls.
 */
#include "calc/duct_properties.h"

#include <cmath>

#include "calc/air.h"
#include "calc/entry_text.h"
#include "calc/factors.h"
#include "calc/whole_floor.h"
#include "units/number_text.h"

namespace venmora {

namespace {

// Takes D in mm and gives m²: D / 2000 is the radius in metres, so 200 mm gives pi x 0.1² =
// 0.0314.
double RoundArea(double pi, double D) { return pi * ((D / 2000.0) * (D / 2000.0)); }

}  // namespace

// vR below is the power law loss = 0.00131 (roughness / 0.18)^(1/3) v^1.85 / De^1.25, De in
// metres, solved for v; its last exponent is 1 / 1.85.
DuctStdFlowValues DuctStandardFlow(double widthMm, double heightMm, bool rectangular,
                                   const DuctStyleValues& style, double pi) {
    const double W = widthMm;
    const double H = rectangular ? heightMm : 0.0;
    const bool hasHeight = rectangular && !(H < 0.01);
    const double De = hasHeight ? EquivalentDiameter(W, H) : W;

    // Velocity at which the power-law friction loss reaches the limit; it does
    // not depend on the air state.
    const double vR = std::pow(style.maxLoss * std::pow(0.18 / style.roughness, 1.0 / 3.0) *
                                   std::pow(De / 1000.0, 1.25) / 0.00131,
                               0.5405405405405405);
    double Qstd;
    // The velocity limit applies to the real cross-section, while vR belongs to the equivalent
    // round duct, so each branch must use its own area. For 400 x 200 at a limit of 8 m/s the
    // first gives 0.08 x 3600 x 8 = 2304 m³/h.
    if (vR > style.maxVelocity) {
        const double A = hasHeight ? W / 1000.0 * H / 1000.0 : RoundArea(pi, De);
        Qstd = WholeFloor(A * 3600.0 * style.maxVelocity);
    } else {
        Qstd = WholeFloor(RoundArea(pi, De) * 3600.0 * vR);
    }
    return {Qstd, De};
}

std::optional<double> StdFlowFlowOfText(const std::string& flowText, const CalcEnv& env, const DuctFactors& f) {
    if (!PassesNumberTest(flowText, env.localeSep)) return 0.0;
    double value = 0.0;
    if (!ReadEditNumber(flowText, env.localeSep, value)) return std::nullopt;
    return value / f.flow;
}

DuctStdFlowShown ShownDuctStdFlow(double W, double H, bool rectangular, bool heightVisible, double Q,
                                  const DuctStyleValues& style, const CalcEnv& env, const DuctFactors& f) {
    DuctStdFlowShown out;
    const DuctStdFlowValues k = DuctStandardFlow(W, H, rectangular, style, env.pi);
    const double Qstd = k.stdFlow;
    const double De = k.equivalentDiameter;

    // The "> 0" tests also fail for NaN, so such a value stays unset; the one on De keeps the
    // division by its area from meeting zero.
    if (Qstd > 0.0) out.stdFlow = Qstd * f.flow;
    if (De > 0.0) {
        out.equivalentDiameter = De * f.length;
        if (Q > 0.0) out.roundVelocity = Q / 3600.0 / RoundArea(env.pi, De) * f.velocity;
    }
    // The height test comes first to avoid dividing by zero. The ratio is not reordered: 200 x 400
    // gives 0.5.
    out.aspect = H < 0.01 || !heightVisible ? 1.0 : W / H;
    return out;
}

DuctStdFlowResult CalcDuctStdFlow(const DuctSizeEntry& entry, const DuctStyleValues& style,
                                  const CalcEnv& env, const UnitTable& units) {
    DuctStdFlowResult out;
    const DuctFactors f = FactorsOf(style, units);
    const std::string& sep = env.localeSep;
    if (!f.valid || !PassesNumberTest(entry.widthText, sep)) return out;

    double value = 0.0;
    if (!ReadEditNumber(entry.widthText, sep, value)) return out;
    const double W = value / f.length;
    // The flow serves only the round velocity, yet one that fails to convert ends the routine with
    // every text empty.
    const std::optional<double> Q = StdFlowFlowOfText(entry.flowText, env, f);
    if (!Q) return out;

    // The caption alone decides the shape here, whereas CalcDuctProperties goes by the height's
    // visibility.
    const bool rectangular = entry.shapeCaption == "x";
    double H = 0.0;
    if (rectangular) {
        if (!PassesNumberTest(entry.heightText, sep)) return out;
        if (!ReadEditNumber(entry.heightText, sep, value)) return out;
        H = value / f.length;
    }
    const DuctStdFlowShown shown = ShownDuctStdFlow(W, H, rectangular, entry.heightVisible, *Q, style, env, f);
    if (shown.stdFlow) out.stdFlow = FormatResult(*shown.stdFlow, 3, sep);
    if (shown.equivalentDiameter) out.equivalentDiameter = FormatResult(*shown.equivalentDiameter, 3, sep);
    if (shown.roundVelocity) out.roundVelocity = FormatResult(*shown.roundVelocity, 3, sep);
    out.aspect = LocalizeDecimal(FormatFloat("0.00", shown.aspect), sep);
    return out;
}

DuctPropertiesResult CalcDuctProperties(const DuctSizeEntry& entry, const DuctStyleValues& style,
                                        const CalcEnv& env, const UnitTable& units) {
    DuctPropertiesResult out;
    const DuctFactors f = FactorsOf(style, units);
    const std::string& sep = env.localeSep;
    if (!f.valid || !PassesNumberTest(entry.flowText, sep) || !PassesNumberTest(entry.widthText, sep))
        return out;

    double value = 0.0;
    if (!ReadEditNumber(entry.flowText, sep, value)) return out;
    const double c = value / 3600.0 / f.flow;  // m³/s
    if (!ReadEditNumber(entry.widthText, sep, value)) return out;
    const double W = value / f.length;

    double H = 0.0;
    bool rectangular = false;
    // An unusable height does not end the routine: H stays 0 and the width is taken as a round
    // diameter.
    if (entry.heightVisible && PassesNumberTest(entry.heightText, sep) &&
        ReadEditNumber(entry.heightText, sep, value)) {
        H = value / f.length;
        rectangular = !(H < 0.01);
    }

    const FrictionAir air{env.density, env.viscosity, style.roughness, env.gravity};
    double v;
    double R;
    if (rectangular) {
        const double De = EquivalentDiameter(W, H);
        v = c / (W / 1000.0 * H / 1000.0);
        // Friction needs the velocity in the equivalent round duct, not the mean velocity v that
        // is shown. For 400 x 200 at 0.64 m³/s, v is 8 m/s and ve about 8.8.
        const double ve = c / RoundArea(env.pi, De);
        R = CalcFrictionLoss(air, De, ve);
        out.sizeText = FormatFloat("0", W * f.length) + "x" + FormatFloat("0", H * f.length);
    } else {
        v = c / RoundArea(env.pi, W);
        R = CalcFrictionLoss(air, W, v);
        out.sizeText = FormatFloat("0", W * f.length) + env.roundMark;
    }
    out.velocity = FormatResult(v * f.velocity, 3, sep);
    out.loss = FormatResult(R * f.loss, 3, sep);
    // Half density times v² is in Pa, and 0.001 makes it kPa before the unit factor: 1.2 kg/m³ at
    // 8 m/s gives 0.0384 kPa.
    out.dynamicPressure = FormatResult(env.density * (v * v) * 0.5 * 0.001 * f.pressure, 3, sep);
    // These texts can be empty although the status is Ok, for instance when the caption is "x" but
    // the height is no number.
    out.stdFlow = CalcDuctStdFlow(entry, style, env, units);
    out.status = CalcStatus::Ok;
    return out;
}

}  // namespace venmora
