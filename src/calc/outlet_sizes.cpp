/*
 * Turns a flow into a list of outlet faces large enough for the style's velocity, with sides
 * rounded to a step in mm or inches. The text routine reads the flow, has the candidates computed
 * in internal units, converts them to display numbers and only then writes the strings. Keeping
 * those stages apart lets the numbers be had without their texts.
 */
#include "calc/outlet_sizes.h"

#include <cmath>

#include "calc/entry_text.h"
#include "calc/factors.h"
#include "units/number_text.h"

namespace venmora {

OutletCandidates ComputeOutletCandidates(double flowM3h, const OutletStyleValues& style,
                                         const CalcEnv& env, const UnitTable& units) {
    OutletCandidates out;
    const OutletFactors f = FactorsOf(style, units);
    if (!f.valid) return out;
    out.valid = true;

    const double fa = style.freeRatio;
    const double q = flowM3h / 3600.0;
    const double Ae = q / style.velocity;
    const double An = Ae / fa;
    out.effectiveArea = Ae;
    out.necessaryArea = An;

    // From 1 m² of necessary area the coarser step applies; the negated test also sends NaN there.
    // Inch steps are divided by inchPerMm because all sides are kept in mm.
    const bool large = !(std::sqrt(An) < 1.0);
    const double step = f.inch ? (large ? 4.0 : 2.0) / f.inchPerMm : (large ? 100.0 : 50.0);
    out.step = step;
    // Up to the next multiple of the step, unless the excess over one is
    // below a thousandth of the step.
    auto up = [step](double x) { return step * std::floor(x / step + 0.999); };

    auto& rows = out.rows;
    // With step 50, a diameter of 1020 gives floor(20.4 + 0.999) = 21 steps, so 1050, while
    // 1000.04 stays at 1000.
    double D = up(2000.0 * std::sqrt(An / env.pi));
    // A flow of 0 rounds to 0; one step as the minimum keeps the area below from being 0.
    if (D < step) D = step;
    rows.push_back({true, D, 0.0, q / (env.pi * ((D / 2000.0) * (D / 2000.0))) / fa});

    double S = up(1000.0 * std::sqrt(An));
    if (S < step) S = step;
    rows.push_back({false, S, S, q / ((S / 1000.0) * (S / 1000.0)) / fa});

    const double H1 = up(1000000.0 * An / S);
    // Listed only when flatter than the square. For 0.17 m² at step 50, S is 450 and H1 rounds
    // 377.8 up to 400, giving 450x400; for 0.2 m² H1 is 450 again and would repeat the square.
    if (H1 > step && S > step && H1 < S)
        rows.push_back({false, S, H1, q / (S / 1000.0 * H1 / 1000.0) / fa});

    double W = S;
    double H = H1;
    // The aspect tested is that of the previous size, so the last row may reach or pass maxAspect.
    // Testing H > step first keeps W / H from dividing by the zero height that a flow of 0 gives.
    while (H > step && W > step && W / H < style.maxAspect && rows.size() < kMaxOutletRows) {
        W = W + step;
        H = up(1000000.0 * An / W);
        rows.push_back({false, W, H, q / (W / 1000.0 * H / 1000.0) / fa});
    }
    return out;
}

OutletFlowRead OutletFlowOfText(const std::string& flowText, const CalcEnv& env, const OutletFactors& f) {
    OutletFlowRead read;
    if (!PassesNumberTest(flowText, env.localeSep)) return read;
    double value = 0.0;
    if (!ReadEditNumber(flowText, env.localeSep, value)) {
        read.status = CalcStatus::ConversionError;
        return read;
    }
    read.status = CalcStatus::Ok;
    read.flowM3h = value / f.flow;
    return read;
}

OutletSizesShown ShownOutletSizes(const OutletCandidates& k, const OutletStyleValues& style, const OutletFactors& f) {
    OutletSizesShown out;
    out.effectiveArea = k.effectiveArea * f.area;
    out.necessaryArea = k.necessaryArea * f.area;
    out.freeRatio = style.freeRatio * 100.0;
    return out;
}

OutletRowShown ShownOutletRow(const OutletCandidate& c, const OutletFactors& f) {
    OutletRowShown r;
    r.width = c.width * f.length;
    if (!c.round) r.height = c.height * f.length;
    r.surfaceVelocity = c.surfaceVelocity * f.velocity;
    return r;
}

OutletSizesResult CalcDiffuserSizes(const std::string& flowText, const OutletStyleValues& style,
                                    const CalcEnv& env, const UnitTable& units) {
    OutletSizesResult out;
    const OutletFactors f = FactorsOf(style, units);
    const std::string& sep = env.localeSep;
    if (!f.valid) return out;
    const OutletFlowRead flow = OutletFlowOfText(flowText, env, f);
    if (flow.status == CalcStatus::ConversionError) {
        out.status = CalcStatus::ConversionError;
        // The text in the form the conversion was given, with the separator already normalised.
        out.badText = NormalizeDecimal(flowText, sep);
        return out;
    }
    if (flow.status != CalcStatus::Ok) return out;

    // The valid flag needs no test here, since f was already checked from the same style and
    // units.
    const OutletCandidates k = ComputeOutletCandidates(flow.flowM3h, style, env, units);
    const OutletSizesShown shown = ShownOutletSizes(k, style, f);
    out.status = CalcStatus::Ok;
    out.effectiveArea = FormatResult(shown.effectiveArea, 3, sep);
    out.necessaryArea = FormatResult(shown.necessaryArea, 3, sep);
    out.freeRatio = FormatResult(shown.freeRatio, 2, sep);
    out.rows.resize(k.rows.size());
    for (std::size_t i = 0; i < k.rows.size(); ++i) {
        const OutletCandidate& c = k.rows[i];
        const OutletRowShown row = ShownOutletRow(c, f);
        OutletRow& r = out.rows[i];
        AppendFormatFloat(r.size, "0", row.width);
        if (c.round) {
            r.size += env.roundMark;
        } else {
            r.size += 'x';
            AppendFormatFloat(r.size, "0", row.height);
        }
        AppendFormatResult(r.surfaceVelocity, row.surfaceVelocity, 3, sep);
    }
    return out;
}

}  // namespace venmora
