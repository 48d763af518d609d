#include "calc/pick_values.h"

#include "calc/candidate_size.h"
#include "calc/factors.h"

namespace venmora {

DuctPicks DuctPicksAt(const std::string& flowText, const DuctStyleValues& style, const CalcEnv& env,
                      const UnitTable& units) {
    DuctPicks out;
    const DuctFactors f = FactorsOf(style, units);
    if (!f.valid) return out;
    const double listed = DuctFlowOfText(flowText, env, f);
    if (!(listed > 0.0)) return out;
    const DuctCandidates k = ComputeDuctCandidates(listed, style, env, units);
    out.status = k.status;
    if (k.status != CalcStatus::Ok) return out;
    // The flow as the standard-flow routine reads Q1, for the round velocity.
    const std::optional<double> Q = StdFlowFlowOfText(flowText, env, f);
    out.rows.resize(k.rows.size());
    for (std::size_t i = 0; i < k.rows.size(); ++i) {
        DuctPick& pick = out.rows[i];
        pick.row = ShownDuctRow(k.rows[i], f);
        // A round size hides E_h and shows the round mark on the shape
        // button; a rectangle shows both sides and "x".
        const bool rectangular = k.rows[i].shape != DuctShape::Round;
        const std::optional<double> W = SideAsRead(pick.row.width);
        const std::optional<double> H = rectangular ? SideAsRead(pick.row.height) : 0.0;
        if (Q && W && H)
            pick.stdFlow = ShownDuctStdFlow(*W / f.length, *H / f.length, rectangular, rectangular, *Q, style, env, f);
    }
    return out;
}

OutletPicks OutletPicksAt(const std::string& flowText, const OutletStyleValues& style, const CalcEnv& env,
                          const UnitTable& units) {
    OutletPicks out;
    const OutletFactors f = FactorsOf(style, units);
    if (!f.valid) return out;
    const OutletFlowRead flow = OutletFlowOfText(flowText, env, f);
    out.status = flow.status;
    if (flow.status != CalcStatus::Ok) return out;
    const OutletCandidates k = ComputeOutletCandidates(flow.flowM3h, style, env, units);
    out.sizes = ShownOutletSizes(k, style, f);
    out.rows.resize(k.rows.size());
    for (std::size_t i = 0; i < k.rows.size(); ++i) {
        OutletPick& pick = out.rows[i];
        pick.row = ShownOutletRow(k.rows[i], f);
        const bool rectangular = !k.rows[i].round;
        const std::optional<double> W = SideAsRead(pick.row.width);
        if (!W) continue;
        // A height that is no number counts as none: the size is round.
        const std::optional<double> H = rectangular ? SideAsRead(pick.row.height) : std::nullopt;
        pick.stdFlow = ShownOutletStdFlow(*W / 1000.0 / f.length, H ? *H / 1000.0 / f.length : 0.0, rectangular,
                                          style, env, f);
    }
    return out;
}

}  // namespace venmora
