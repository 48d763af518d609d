// The fast path of the number texts (see number_fast.h): rounding decided
// from a once-rounded scaled double, digits written straight into place.
#include "units/number_fast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

namespace venmora::fasttext {
namespace {

constexpr double ExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int MaxExactPow10 = 22;  // 10^22 is the largest power of ten a double holds exactly
constexpr int MaxFastDigits = 15;  // significant digits the fast path rounds to

// a × 10^n (a positive and finite, |n| <= 22) in one correctly rounded
// operation on exact operands.
inline double ScaleOnce(double a, int n)
{
    return n >= 0 ? a * ExactPow10[n] : a / ExactPow10[-n];
}

// y, a × 10^n as ScaleOnce gives it, rounded to a whole number half away
// from zero as the exact product would be; false when undecided. Rounding is
// monotonic and every tie k + 0.5 below 2^52 is itself a double, so a y off
// a tie lies on the same side of it as the exact product. The band of
// y × 2^-52 (one to two ulps) around a tie that is left to the exact route
// only adds margin. With n = 0 nothing was rounded and a half goes up.
inline bool RoundScaled(double y, int n, std::uint64_t& rounded)
{
    if (!(y < 0x1p52))
        return false;
    const auto whole = static_cast<std::int64_t>(y);  // y >= 0: the floor
    const double off = (y - static_cast<double>(whole)) - 0.5;  // both differences exact
    if (n != 0 && !(std::fabs(off) > y * 0x1p-52))
        return false;
    rounded = static_cast<std::uint64_t>(whole) + (off >= 0 ? 1 : 0);
    return true;
}

// a × 10^n (a positive and finite) rounded to a whole number; false when
// undecided or out of range.
inline bool ScaledRound(double a, int n, std::uint64_t& rounded)
{
    if (n > MaxExactPow10 || n < -MaxExactPow10)
        return false;
    return RoundScaled(ScaleOnce(a, n), n, rounded);
}

// `a` (positive, finite) rounded to `digits` (1..15) significant digits:
// the digits as a number of exactly `digits` digits and the decimal exponent
// of the first. False when the fast path cannot decide.
[[gnu::always_inline]] inline bool FastSignificant(double a, int digits, std::uint64_t& N, int& exponent)
{
    if (digits > MaxFastDigits)
        return false;
    const int biased = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52);
    if (biased == 0)
        return false;  // subnormal
    // a lies in [2^b, 2^(b+1)) with b = biased - 1023; e starts as
    // floor(b × log10 2) by the usual fixed-point factor, and the scaled
    // value, which must have `digits` digits before its point, says when it
    // is one off. At the upper edge a rounding either way gives the same
    // next power of ten.
    int e = ((biased - 1023) * 78913) >> 18;
    const double low = ExactPow10[digits - 1];
    const double high = ExactPow10[digits];
    int n = digits - 1 - e;
    if (n > MaxExactPow10 || n < -MaxExactPow10 + 1)
        return false;
    double y = ScaleOnce(a, n);
    if (y >= high) {
        ++e, --n;
        y = ScaleOnce(a, n);
    } else if (y < low) {
        --e, ++n;
        if (n > MaxExactPow10)
            return false;
        y = ScaleOnce(a, n);
    }
    if (!(y >= low && y < high) || !RoundScaled(y, n, N))
        return false;
    if (N == static_cast<std::uint64_t>(high)) {
        N = static_cast<std::uint64_t>(low);
        ++e;
    }
    exponent = e;
    return true;
}

constexpr int MinPow10 = -308;
constexpr int MaxPow10 = 308;

// The doubles nearest 10^k, from the decimal texts "1e<k>" (strtod reads
// them without a decimal point, so the C locale plays no part).
const double* PowerTable()
{
    static const std::array<double, MaxPow10 - MinPow10 + 1> table = [] {
        std::array<double, MaxPow10 - MinPow10 + 1> t{};
        for (int k = MinPow10; k <= MaxPow10; ++k)
            t[static_cast<std::size_t>(k - MinPow10)] = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        return t;
    }();
    return table.data() - MinPow10;
}

// Values whose result rounding the fast path works: far from both ends of
// the double range, so that no power of ten it uses is subnormal and no
// rounded value can overflow.
constexpr double MinFastResult = 1e-300;
constexpr double MaxFastResult = 1e300;

// How near a power of ten a value must lie for log10 to round onto it: the
// floor of the logarithm is then taken from log10 itself, as the result
// rounding takes it. Elsewhere the logarithm lies more than 4e-13 from a
// whole number, several units in the last place of any log10 up to 308.
constexpr double PowerBand = 1e-12;

// The result rounding of `a` (positive, finite) to `digits` (1..15) figures,
// as FormatResult works it in doubles:
//   k = floor(log10 a), p = 10^k, m = a / p, q = 10^(digits - 1),
//   r = floor(m × q + 0.5) / q × p.
// The text of r to 15 figures is f × 10^(k - digits + 1), f the floored
// whole number: r lies within three roundings of it, less than half a unit
// of its fifteenth figure. So the digits come from f and the last two steps
// are never worked. N gets exactly `digits` digits (f with its carry, or
// with zeros after it when m came out just below 1) and `exponent` the
// decimal exponent of its first. False when the fast path cannot decide.
[[gnu::always_inline]] inline bool ResultDigits(double a, int digits, std::uint64_t& N, int& exponent)
{
    if (digits > MaxFastDigits || !(a >= MinFastResult && a <= MaxFastResult))
        return false;
    const double* P = PowerTable();
    // a lies in [2^b, 2^(b+1)): floor(log10 a) is floor(b × log10 2) or one
    // more.
    const int biased = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52);
    int k = ((biased - 1023) * 78913) >> 18;
    if (a >= P[k + 1])
        ++k;
    if (a < P[k] * (1 + PowerBand) || a > P[k + 1] * (1 - PowerBand))
        k = static_cast<int>(std::floor(std::log10(a)));
    const double m = a / P[k];
    const double q = ExactPow10[digits - 1];
    const double t = m * q + 0.5;
    if (!(t >= 1 && t < 0x1p53))
        return false;
    N = static_cast<std::uint64_t>(t);  // the floor
    const auto Q = static_cast<std::uint64_t>(q);
    exponent = k;
    if (N >= 10 * Q) {
        if (N != 10 * Q)
            return false;
        N = Q;  // the carry: the next power of ten
        ++exponent;
    }
    while (N < Q) {
        N *= 10;
        --exponent;
    }
    return true;
}

constexpr std::size_t MaxFastSep = 8;

constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

constexpr std::array<char, 3000> DigitTriples = [] {
    std::array<char, 3000> t{};
    for (int i = 0; i < 1000; ++i) {
        t[static_cast<std::size_t>(3 * i)] = static_cast<char>('0' + i / 100);
        t[static_cast<std::size_t>(3 * i + 1)] = static_cast<char>('0' + i / 10 % 10);
        t[static_cast<std::size_t>(3 * i + 2)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// Writes the `count` lowest decimal digits of v, zero-padded, in front of
// `p`, and drops them from v; returns the new front.
inline char* PutLow(char* p, std::uint64_t& v, int count)
{
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        p -= 2;
        p[0] = DigitPairs[pair];
        p[1] = DigitPairs[pair + 1];
    }
    if (count > 0) {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return p;
}

inline char* PutText(char* p, std::string_view text)
{
    if (text.size() == 1) {
        *--p = text[0];
        return p;
    }
    for (std::size_t i = text.size(); i > 0; --i)
        *--p = text[i - 1];
    return p;
}

inline char* PutZeros(char* p, int count)
{
    for (int i = 0; i < count; ++i)
        *--p = '0';
    return p;
}

// The general float text of N, a number of `n` digits (n <= 15) standing for
// 0.d1..dn × 10^point, "." written as `sep`, in front of `end`: fixed notation
// for -4 <= point <= 15, otherwise the exponent form. As GeneralText below,
// except that trailing zeros of N are kept (the caller strips them or wants
// them as FormatResult's zero filling).
char* PutGeneral(char* end, std::uint64_t N, int n, int point, bool negative, std::string_view sep)
{
    char* p = end;
    if (point > 0 && point < n) {
        p = PutLow(p, N, n - point);
        p = PutText(p, sep);
        p = PutLow(p, N, point);
    } else if (point >= n && point <= 15) {
        p = PutZeros(p, point - n);
        p = PutLow(p, N, n);
    } else if (point <= 0 && point >= -4) {
        p = PutLow(p, N, n);
        p = PutZeros(p, -point);
        p = PutText(p, sep);
        *--p = '0';
    } else {
        const int exponent = point - 1;
        p = PutNumber(p, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
        if (exponent < 0)
            *--p = '-';
        *--p = 'E';
        if (n > 1) {
            p = PutLow(p, N, n - 1);
            p = PutText(p, sep);
        }
        *--p = static_cast<char>('0' + N);
    }
    if (negative)
        *--p = '-';
    return p;
}

// N without its trailing zeros, and how many digits remain of `n`.
inline void StripZeros(std::uint64_t& N, int& n)
{
    while (n > 1 && N % 10 == 0) {
        N /= 10;
        --n;
    }
}

}  // namespace

double PowerOfTen(int k)
{
    return PowerTable()[std::clamp(k, MinPow10, MaxPow10)];
}

// Writes v (no leading zeros, "0" for 0) in front of `p`.
char* PutNumber(char* p, std::uint64_t v)
{
    while (v >= 100) {
        const auto pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        p -= 2;
        p[0] = DigitPairs[pair];
        p[1] = DigitPairs[pair + 1];
    }
    if (v >= 10) {
        const auto pair = static_cast<std::size_t>(v) * 2;
        p -= 2;
        p[0] = DigitPairs[pair];
        p[1] = DigitPairs[pair + 1];
        return p;
    }
    *--p = static_cast<char>('0' + v);
    return p;
}

namespace {

// FormatResult's text of a finite, non-zero value, in front of `end`;
// nullptr when the fast path cannot decide. Inlined into its callers so that
// a fixed number of digits folds into the code.
[[gnu::always_inline]] inline char* ResultText(char* end, double value, int digits, std::string_view sep)
{
    std::uint64_t N = 0;
    int exponent = 0;
    if (sep.size() > MaxFastSep || !ResultDigits(std::fabs(value), digits, N, exponent))
        return nullptr;
    const int point = exponent + 1;
    if (sep.empty())
        sep = ".";
    char* p = end;
    // The fixed form shows all `digits` digits: the zero filling. Written
    // here for the usual layouts; PutGeneral does the same for the rest.
    if (digits == 3 && point >= -4 && point <= 15) {
        // Three figures, as nearly every shown result has.
        const char* d = &DigitTriples[static_cast<std::size_t>(N) * 3];
        if (point >= 3) {
            p = PutZeros(p, point - 3);
            p -= 3;
            p[0] = d[0], p[1] = d[1], p[2] = d[2];
        } else if (point == 2) {
            *--p = d[2];
            p = PutText(p, sep);
            p -= 2;
            p[0] = d[0], p[1] = d[1];
        } else if (point == 1) {
            p -= 2;
            p[0] = d[1], p[1] = d[2];
            p = PutText(p, sep);
            *--p = d[0];
        } else {
            p -= 3;
            p[0] = d[0], p[1] = d[1], p[2] = d[2];
            p = PutZeros(p, -point);
            p = PutText(p, sep);
            *--p = '0';
        }
    } else if (point > 0 && point < digits) {
        p = PutLow(p, N, digits - point);
        p = PutText(p, sep);
        p = PutLow(p, N, point);
    } else if (point == digits) {
        p = PutLow(p, N, digits);
    } else if (point <= 0 && point >= -4) {
        p = PutLow(p, N, digits);
        p = PutZeros(p, -point);
        p = PutText(p, sep);
        *--p = '0';
    } else {
        int n = digits;
        if (point < -4 || point > 15)
            StripZeros(N, n);
        return PutGeneral(end, N, n, point, value < 0, sep);
    }
    if (value < 0)
        *--p = '-';
    return p;
}

}  // namespace

char* FastResultText(char* end, double value, int digits, std::string_view sep)
{
    return ResultText(end, value, digits, sep);
}

char* FastResult3Text(char* end, double value, std::string_view sep)
{
    return ResultText(end, value, 3, sep);
}

// FloatToText's text of a finite, non-zero value; nullptr when undecided.
char* FastGeneralText(char* end, double value)
{
    std::uint64_t N = 0;
    int exponent = 0;
    if (!FastSignificant(std::fabs(value), MaxFastDigits, N, exponent))
        return nullptr;
    int n = MaxFastDigits;
    StripZeros(N, n);
    return PutGeneral(end, N, n, exponent + 1, value < 0, ".");
}

namespace {

// The text of a finite value with `decimals` fixed decimals; nullptr when
// undecided. Inlined as ResultText is.
[[gnu::always_inline]] inline char* FixedText(char* end, double value, int decimals)
{
    std::uint64_t N = 0;
    if (!ScaledRound(std::fabs(value), decimals, N))
        return nullptr;
    const bool negative = value < 0 && N != 0;
    char* p = end;
    if (decimals > 0) {
        // N < 2^52 has at most 16 digits: the rest are zeros.
        p = PutLow(p, N, std::min(decimals, 16));
        p = PutZeros(p, decimals - 16);
        *--p = '.';
    }
    p = PutNumber(p, N);
    if (negative)
        *--p = '-';
    return p;
}

}  // namespace

char* FastFixedText(char* end, double value, int decimals)
{
    return FixedText(end, value, decimals);
}

char* FastFixed2Text(char* end, double value)
{
    return FixedText(end, value, 2);
}

}  // namespace venmora::fasttext
