// The logarithm and powers that every duct row takes several times: our own,
// so that each figure is the same to the last bit whatever C library the
// program runs on, and cheap enough to take for hundreds of rows per request
// (the powers as square roots cost a quarter of a general pow; the logarithm
// is worked for two ducts at once).
//
// Each stays within two units in the last place of the C library's result; a
// shown figure has three or four digits.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace venmora {

// Two doubles worked side by side (SSE2 on x86-64, plain pairs elsewhere).
// Each lane goes through the same rounded operations as a lone double would,
// so a result never depends on its neighbour.
using Pair = double __attribute__((vector_size(16)));

constexpr Pair Splat(double x) { return Pair{x, x}; }

inline Pair LoadPair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StorePair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

// log10 of both lanes: -inf for 0, NaN for a negative value or NaN, inf for
// inf.
//
// x = 2^e × m with m in [1/√2, √2), and log(m) = log(1 + f) = 2 atanh(s)
// with s = f / (2 + f), |s| < 0.1716: nine terms of the series in s² leave
// about 2^-55 of log(m). The form f - (f²/2 - s (f²/2 + R)) keeps the exact
// f in front and rounds only the small correction. e × log10(2) is split so
// that its larger part is exact. No branch depends on the values: the
// special inputs are worked like the others and their results replaced.
inline Pair Log10Pair(Pair x) {
    using Bits = std::uint64_t __attribute__((vector_size(16)));
    constexpr Pair kInf = Splat(std::numeric_limits<double>::infinity());
    constexpr Pair kLog10Of2Hi = Splat(0x1.34413509f7000p-2);  // 41 bits: e × it is exact
    constexpr Pair kLog10Of2Lo = Splat(0x1.3fde623e2566bp-43);
    constexpr Pair kInvLn10 = Splat(0x1.bcb7b1526e50ep-2);
    constexpr Pair kSqrt2 = Splat(1.4142135623730951);
    constexpr Pair kNaN = Splat(std::numeric_limits<double>::quiet_NaN());
    constexpr Pair zero = Splat(0.0), half = Splat(0.5), one = Splat(1.0), two = Splat(2.0);

    // Subnormals are scaled into the normal range first.
    const auto subnormal = x < Splat(0x1p-1022);
    const Pair xs = subnormal ? x * Splat(0x1p54) : x;
    const Bits bits = std::bit_cast<Bits>(xs);
    // The exponent field read as a double by the 2^52 trick: exact.
    const Bits field = (bits >> 52) | 0x4330'0000'0000'0000ULL;
    Pair e = std::bit_cast<Pair>(field) - Splat(0x1p52 + 1023.0);
    e = subnormal ? e - Splat(54.0) : e;
    const Bits mantissa = (bits & 0x000f'ffff'ffff'ffffULL) | 0x3ff0'0000'0000'0000ULL;
    Pair m = std::bit_cast<Pair>(mantissa);  // [1, 2)
    const auto up = m > kSqrt2;
    m = up ? m * half : m;
    e = up ? e + one : e;

    const Pair f = m - one;  // exact
    const Pair s = f / (two + f);
    const Pair z = s * s;
    // R = 2z/3 + 2z²/5 + ... + 2z⁹/19, in pairs of terms so that they do not
    // wait on one another. (Constants as pairs: loaded, not built each time.)
    constexpr Pair c1 = Splat(2.0 / 3), c2 = Splat(2.0 / 5), c3 = Splat(2.0 / 7), c4 = Splat(2.0 / 9),
                   c5 = Splat(2.0 / 11), c6 = Splat(2.0 / 13), c7 = Splat(2.0 / 15), c8 = Splat(2.0 / 17),
                   c9 = Splat(2.0 / 19);
    const Pair z2 = z * z;
    const Pair z4 = z2 * z2;
    const Pair p12 = c1 + z * c2;
    const Pair p34 = c3 + z * c4;
    const Pair p56 = c5 + z * c6;
    const Pair p78 = c7 + z * c8;
    const Pair R = z * ((p12 + z2 * p34) + z4 * ((p56 + z2 * p78) + z4 * c9));
    const Pair hfsq = half * f * f;
    const Pair lnM = f - (hfsq - s * (hfsq + R));
    const Pair result = e * kLog10Of2Hi + (lnM * kInvLn10 + e * kLog10Of2Lo);

    const Pair special = x == zero ? -kInf : (x == kInf ? kInf : kNaN);
    return (x > zero) & (x < kInf) ? result : special;
}

// log10(x), the same bits as either lane of Log10Pair.
inline double Log10(double x) { return Log10Pair(Pair{x, x})[0]; }

// x^(1/4) for x >= 0 (NaN below 0).
inline double FourthRoot(double x) { return std::sqrt(std::sqrt(x)); }

// x^(5/8) = x^(1/2) × x^(1/8) for x >= 0 (NaN below 0).
inline double PowFiveEighths(double x) {
    const double half = std::sqrt(x);
    return half * std::sqrt(std::sqrt(half));
}

}  // namespace venmora
