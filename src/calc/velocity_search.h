// The velocity search behind the round duct candidate.
//
// The search walks the velocities 0.1, 0.101, 0.102, ... m/s, each the
// previous one plus 0.001 in double arithmetic (a running sum, so its values
// carry the sum's rounding), and keeps the diameter of the last velocity that
// meets both the velocity and the friction-loss limit. Walking it step by step
// costs one friction evaluation per step and never ends for a huge limit.
//
// VelocityGrid gives the k-th value of that running sum directly: inside one
// binary exponent range adding 0.001 always adds the same rounded amount, so
// the sum is an arithmetic progression per range and only the steps across a
// range boundary need the real addition. The friction loss grows with the
// velocity at a fixed flow, so the first failing step is found by doubling
// and bisection on the same grid, giving the diameter of the same step as the
// walk in a few dozen evaluations.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/air.h"

namespace venmora {

class VelocityGrid {
public:
    static constexpr double kStart = 0.1;
    static constexpr double kStep = 0.001;

    VelocityGrid();

    // The k-th velocity of the running sum (k >= 0). Beyond the point where
    // adding the step no longer changes the sum, the value stays there.
    double At(std::int64_t k) const;

    // Smallest k with At(k) > limit, or -1 when the sum never exceeds it
    // (a limit at or beyond the point where the sum stops growing, or NaN).
    std::int64_t FirstAbove(double limit) const;

    // Index from which every later value equals At(StallIndex()).
    std::int64_t StallIndex() const { return stallIndex_; }

private:
    // Values v0 + j*step for 0 <= j < count, starting at index k0.
    struct Run {
        std::int64_t k0;
        std::int64_t count;
        double v0;
        double step;
    };
    std::vector<Run> runs_;
    std::int64_t stallIndex_ = 0;
};

// The grid built once; it depends on nothing but the two constants.
const VelocityGrid& SharedVelocityGrid();

// Diameter (m) of the round duct that carries flowM3s at the velocity v.
inline double DiameterAtVelocity(double flowM3s, double pi, double v) {
    return std::sqrt(4.0 * flowM3s / (pi * v));
}

// Diameter in mm of the last velocity of the search that meets both limits,
// or 0 when even 0.1 m/s fails one. `flowM3s` is the flow in m³/s. Each step
// is tested with CalcFrictionLoss(air, 1000 * diameter, v) against maxLoss.
// Bounded work for any input; the result equals the step-by-step walk
// wherever the walk ends (see the comment at the top).
double RoundDiameterSearch(double flowM3s, double maxVelocity, double maxLoss, double pi,
                           const FrictionAir& air);

}  // namespace venmora
