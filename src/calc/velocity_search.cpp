#include "calc/velocity_search.h"

#include <algorithm>
#include <cmath>

namespace venmora {

VelocityGrid::VelocityGrid() {
    double v = kStart;
    std::int64_t k = 0;
    for (;;) {
        const double next = v + kStep;
        if (next == v) {  // the step no longer moves the sum
            runs_.push_back({k, 1, v, 0.0});
            stallIndex_ = k;
            return;
        }
        int e = 0;
        std::frexp(v, &e);  // v lies in [2^(e-1), 2^e)
        const double upper = std::ldexp(1.0, e);
        const double ulp = std::ldexp(1.0, e - 53);
        const double d = next - v;  // exact: both on the same fine grid
        // Crossing into the next exponent range, or a halfway case whose
        // rounding would depend on the last bit of v: take the real addition.
        if (next >= upper || std::fabs(kStep - d) == ulp / 2) {
            runs_.push_back({k, 1, v, 0.0});
            ++k;
            v = next;
            continue;
        }
        // Largest j with v + j*d still inside the range; every step up to it
        // adds exactly d, and the products and sums are exact on this grid.
        auto inside = [&](std::int64_t j) { return v + static_cast<double>(j) * d < upper; };
        std::int64_t j = static_cast<std::int64_t>((upper - v) / d);
        while (j > 0 && !inside(j)) --j;
        while (inside(j + 1)) ++j;
        runs_.push_back({k, j + 1, v, d});
        const double last = v + static_cast<double>(j) * d;
        k += j + 1;
        v = last + kStep;
    }
}

double VelocityGrid::At(std::int64_t k) const {
    if (k >= stallIndex_) return runs_.back().v0;
    auto it = std::upper_bound(runs_.begin(), runs_.end(), k,
                               [](std::int64_t key, const Run& r) { return key < r.k0; });
    const Run& r = *(it - 1);
    return r.v0 + static_cast<double>(k - r.k0) * r.step;
}

std::int64_t VelocityGrid::FirstAbove(double limit) const {
    for (const Run& r : runs_) {
        const double last = r.v0 + static_cast<double>(r.count - 1) * r.step;
        if (!(last > limit)) continue;
        if (r.v0 > limit) return r.k0;
        // r.step > 0 here: a run of one value was handled just above.
        auto above = [&](std::int64_t j) { return r.v0 + static_cast<double>(j) * r.step > limit; };
        std::int64_t j = static_cast<std::int64_t>((limit - r.v0) / r.step);
        j = std::clamp<std::int64_t>(j, 0, r.count - 1);
        while (j > 0 && above(j - 1)) --j;
        while (!above(j)) ++j;
        return r.k0 + j;
    }
    return -1;
}

const VelocityGrid& SharedVelocityGrid() {
    static const VelocityGrid grid;
    return grid;
}

double RoundDiameterSearch(double flowM3s, double maxVelocity, double maxLoss, double pi,
                           const FrictionAir& air) {
    auto fails = [&](double v) {
        const double d = DiameterAtVelocity(flowM3s, pi, v);
        return CalcFrictionLoss(air, 1000.0 * d, v) > maxLoss;
    };
    const double v0 = VelocityGrid::kStart;
    if (maxVelocity < v0 || fails(v0)) return 0.0;

    const VelocityGrid& grid = SharedVelocityGrid();
    // Steps from kEnd on break the velocity limit (or repeat the last value
    // for ever); the friction test decides among the steps before it.
    std::int64_t kEnd = grid.FirstAbove(maxVelocity);
    if (kEnd < 0) kEnd = grid.StallIndex() + 1;

    std::int64_t lo = 0;  // a step known to pass
    std::int64_t hi = kEnd;
    for (std::int64_t stride = 1;; stride *= 2) {
        const std::int64_t probe = lo + stride;
        if (probe >= kEnd) break;
        if (fails(grid.At(probe))) {
            hi = probe;
            break;
        }
        lo = probe;
    }
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (fails(grid.At(mid)))
            hi = mid;
        else
            lo = mid;
    }
    return 1000.0 * DiameterAtVelocity(flowM3s, pi, grid.At(lo));
}

}  // namespace venmora
