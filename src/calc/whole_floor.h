// Floors of values that are whole numbers in exact arithmetic.
//
// 1.4 m x 0.7 m x 3600 s/h x 10 m/s is 35280 m³/h exactly, but the double
// product may come out a few ulps below it, and a plain floor would then show
// 35279. Likewise a duct side of 12 steps of 2 in, converted to mm and back,
// may read 23.999999999999996 in. A value within a tiny relative distance of
// a whole number counts as that number; anything further below is floored
// as usual.
#pragma once

#include <cmath>

namespace venmora {

inline constexpr double kWholeTolerance = 1e-10;  // relative

inline double WholeFloor(double x) {
    // Already whole (every side in mm): nothing to round.
    if (std::fabs(x) < 0x1p62 && static_cast<double>(static_cast<long long>(x)) == x) return x;
    const double nearest = std::round(x);
    if (nearest > x && nearest - x <= kWholeTolerance * std::fabs(nearest)) return nearest;
    return std::floor(x);
}

}  // namespace venmora
