// Number texts, written and read without the C locale.
//
// The result texts round in doubles (SlowFormatResult). Every other formatter
// rounds through one routine, exactly and half away from zero on the value of
// the double:
// - mostly in integers: the double is m × 2^q with a 53-bit m, so the value
//   scaled by a power of ten up to 10^27 is a ratio of integers below 2^128,
//   whose quotient and remainder give the rounded digits without error;
// - beyond that range std::to_chars supplies the digits. It rounds correctly
//   but breaks ties to even, so we ask for three guard digits; only when those
//   read exactly "500" can the value be a tie (or a hair off one), and then
//   the exact expansion of the double decides.
// In front of both sits the fast path of number_fast.h for ordinary values;
// only values next to a tie, or of unusual magnitude, come down to these.
#include "units/number_text.h"

#include "units/number_fast.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>

namespace venmora {
namespace {

using fasttext::FastFixedText;
using fasttext::FastGeneralText;
using fasttext::FastResultText;
using fasttext::FastTextSize;
using fasttext::PutNumber;

// A double has at most 767 significant decimal digits and at most 1074
// decimals, and at most 309 digits before the point; with these precisions
// to_chars gives the exact expansion, and no rounding needs more digits.
constexpr int ExactSignificant = 770;
constexpr int ExactDecimals = 1077;
constexpr int MaxDigits = 309 + ExactDecimals + 16;

// A non-negative decimal value: the digits d1..dn stand for
// 0.d1..dn × 10^point, i.e. `point` digits come before the decimal point.
// No leading zeros; no digits at all is zero. Held in place (no allocation);
// passed by reference.
struct Decimal {
    std::array<char, MaxDigits> buf;
    int first = 0;  // index of d1 in buf
    int size = 0;
    int point = 0;

    char Digit(int i) const { return buf[static_cast<std::size_t>(first + i)]; }
    void SetZero() { size = 0, point = 0; }
};

void StripLeadingZeros(Decimal& d)
{
    while (d.size > 0 && d.Digit(0) == '0')
        ++d.first, --d.size, --d.point;
    if (d.size == 0)
        d.SetZero();
}

void StripTrailingZeros(Decimal& d)
{
    while (d.size > 0 && d.Digit(d.size - 1) == '0')
        --d.size;
    if (d.size == 0)
        d.SetZero();
}

// Reads "d.ddde±xx", as to_chars writes the scientific form.
void FromScientific(const char* first, const char* last, Decimal& d)
{
    d.first = 0;
    int n = 0;  // counted apart from d.size: the stores to buf may alias it
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            d.buf[static_cast<std::size_t>(n++)] = *p;
    }
    d.size = n;
    int exponent = 0;
    if (p != last) {
        const bool negative = *++p == '-';
        for (++p; p != last; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    d.point = exponent + 1;
    StripLeadingZeros(d);
}

// Reads "iii.fff", as to_chars writes the fixed form.
void FromFixed(const char* first, const char* last, Decimal& d)
{
    d.first = 0;
    int n = 0;
    int point = -1;
    for (const char* p = first; p != last; ++p) {
        if (*p == '.')
            point = n;
        else
            d.buf[static_cast<std::size_t>(n++)] = *p;
    }
    d.size = n;
    d.point = point < 0 ? n : point;
    StripLeadingZeros(d);
}

// Keeps the first `keep` digits, rounding half away from zero by the digit
// that follows (the digits given must be exact, or known to decide alike).
void RoundToCount(Decimal& d, int keep)
{
    if (keep >= d.size)
        return;
    if (keep < 0) {
        d.SetZero();
        return;
    }
    const bool up = d.Digit(keep) >= '5';
    d.size = keep;
    if (!up) {
        StripLeadingZeros(d);
        return;
    }
    for (int i = keep - 1; i >= 0; --i) {
        char& c = d.buf[static_cast<std::size_t>(d.first + i)];
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    // All nines (or nothing kept): the next power of ten.
    d.buf[static_cast<std::size_t>(d.first)] = '1';
    d.size = 1;
    ++d.point;
}

// How `keep` follows from the digits' position: a count of significant
// digits, or a count of decimals after the point.
enum class Place { Significant, Decimals };

int KeepCount(const Decimal& d, Place place, int n)
{
    return place == Place::Significant ? n : d.point + n;
}

__extension__ typedef unsigned __int128 UInt128;

constexpr int MaxScale = 27;  // 5^27 < 2^63

constexpr std::array<std::uint64_t, MaxScale + 1> Powers(std::uint64_t base)
{
    std::array<std::uint64_t, MaxScale + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * base;
    return p;
}
constexpr auto Pow5 = Powers(5);
constexpr auto Pow10 = Powers(10);  // valid up to 10^19

int BitLength(UInt128 x)
{
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0)
        return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(x);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// a × 10^k (a positive and finite), its whole part and its value rounded
// half away from zero. False when the exact computation would need more
// than 128 bits or the result reaches 2^63.
bool ScaleExactly(double a, int k, std::uint64_t& whole, std::uint64_t& rounded)
{
    if (k > MaxScale || k < -MaxScale)
        return false;
    // a = m × 2^q exactly (a normal double); then a × 10^k = num × 2^s / den.
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    if (biased == 0 || biased == 0x7FF)
        return false;
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int q = biased - 1075;
    UInt128 num = k >= 0 ? UInt128(m) * Pow5[static_cast<std::size_t>(k)] : UInt128(m);
    const int s = q + k;
    UInt128 quotient = 0;
    bool up = false;
    if (k >= 0 && s < 0) {
        // Division by a power of two: shifts.
        if (-s > 127) {
            whole = rounded = 0;  // below 2^-1
            return true;
        }
        quotient = num >> -s;
        up = ((num >> (-s - 1)) & 1) != 0;
    } else {
        UInt128 den = k >= 0 ? 1 : Pow5[static_cast<std::size_t>(-k)];
        if (s >= 0) {
            if (BitLength(num) + s > 127)
                return false;
            num <<= s;
        } else if (BitLength(den) - s <= 126) {
            den <<= -s;
        } else if (BitLength(num) <= -s - 1) {
            whole = rounded = 0;  // below 2^-1
            return true;
        } else {
            return false;
        }
        quotient = num / den;
        up = 2 * (num - quotient * den) >= den;
    }
    if (quotient >= (UInt128(1) << 63) - 1)
        return false;
    whole = static_cast<std::uint64_t>(quotient);
    rounded = whole + (up ? 1 : 0);
    return true;
}

// The rounding in integers (see the file comment); false when out of its
// range.
bool RoundExactly(double a, Place place, int n, Decimal& d)
{
    if (n > 17)
        return false;
    std::uint64_t whole = 0, rounded = 0;
    int k = n;
    if (place == Place::Significant) {
        // A first guess of the decimal exponent from the binary one; the
        // scaled whole part tells when it was one off.
        int q = 0;
        std::frexp(a, &q);  // a lies in [2^(q-1), 2^q)
        int e = static_cast<int>(std::floor((q - 1) * 0.30102999566398120));
        for (int tries = 0;; ++tries) {
            k = n - 1 - e;
            if (tries == 3 || !ScaleExactly(a, k, whole, rounded))
                return false;
            if (whole >= Pow10[static_cast<std::size_t>(n)])
                ++e;
            else if (whole < Pow10[static_cast<std::size_t>(n - 1)])
                --e;
            else
                break;
        }
    } else if (!ScaleExactly(a, k, whole, rounded)) {
        return false;
    }
    if (rounded == 0) {
        d.SetZero();
        return true;
    }
    auto r = std::to_chars(d.buf.data(), d.buf.data() + d.buf.size(), rounded);
    d.first = 0;
    d.size = static_cast<int>(r.ptr - d.buf.data());
    d.point = d.size - k;
    return true;
}

// `a` (positive or zero, finite) rounded to n significant digits or to n
// decimals. Trailing zeros may be missing.
void Round(double a, Place place, int n, Decimal& d)
{
    if (a == 0) {
        d.SetZero();
        return;
    }
    if (RoundExactly(a, place, n, d))
        return;

    std::array<char, MaxDigits + 16> text;
    int precision = n + (place == Place::Significant ? 2 : 3);  // three guard digits
    for (;;) {
        if (place == Place::Significant) {
            auto r = std::to_chars(text.data(), text.data() + text.size(), a, std::chars_format::scientific, precision);
            FromScientific(text.data(), r.ptr, d);
        } else {
            auto r = std::to_chars(text.data(), text.data() + text.size(), a, std::chars_format::fixed, precision);
            FromFixed(text.data(), r.ptr, d);
        }
        const int keep = KeepCount(d, place, n);
        const int exact = place == Place::Significant ? ExactSignificant : ExactDecimals;
        const bool maybeTie = keep >= 0 && keep + 3 <= d.size && d.Digit(keep) == '5' &&
                              d.Digit(keep + 1) == '0' && d.Digit(keep + 2) == '0';
        if (maybeTie && precision < exact) {
            precision = exact;
            continue;
        }
        RoundToCount(d, keep);
        return;
    }
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// The general text of a positive value of at most 15 digits without trailing
// zeros: fixed notation from 1e-5 up to below 1e15, otherwise "1.23E-6".
std::string GeneralText(const Decimal& d, bool negative)
{
    std::string t;  // short enough to need no allocation in most cases
    if (negative)
        t += '-';
    const char* digits = d.buf.data() + d.first;
    const int n = d.size;
    if (d.point >= -4 && d.point <= 15) {
        if (d.point <= 0) {
            t += "0.";
            t.append(static_cast<std::size_t>(-d.point), '0');
            t.append(digits, static_cast<std::size_t>(n));
        } else if (d.point >= n) {
            t.append(digits, static_cast<std::size_t>(n));
            t.append(static_cast<std::size_t>(d.point - n), '0');
        } else {
            t.append(digits, static_cast<std::size_t>(d.point));
            t += '.';
            t.append(digits + d.point, static_cast<std::size_t>(n - d.point));
        }
        return t;
    }
    t += digits[0];
    if (n > 1) {
        t += '.';
        t.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    t += 'E';
    std::array<char, 16> exp;
    auto r = std::to_chars(exp.data(), exp.data() + exp.size(), d.point - 1);
    t.append(exp.data(), r.ptr);
    return t;
}

// Rounds to 15 significant digits, as the general text shows them.
void LimitToGeneralDigits(Decimal& d)
{
    RoundToCount(d, 15);
    StripTrailingZeros(d);
}

std::string FixedText(const Decimal& d, int decimals, bool negative)
{
    std::string t;
    t.reserve(static_cast<std::size_t>(std::max(d.point, 1) + decimals + 2));
    if (negative && d.size > 0)
        t += '-';
    if (d.point <= 0) {
        t += '0';
    } else {
        t.append(d.buf.data() + d.first, static_cast<std::size_t>(std::min(d.point, d.size)));
        if (d.point > d.size)
            t.append(static_cast<std::size_t>(d.point - d.size), '0');
    }
    if (decimals > 0) {
        t += '.';
        for (int i = 0; i < decimals; ++i) {
            const int j = d.point + i;
            t += (j >= 0 && j < d.size) ? d.Digit(j) : '0';
        }
    }
    return t;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string NormalizeDecimal(std::string text, std::string_view localeSep)
{
    if (!localeSep.empty() && localeSep != ".")
        ReplaceAll(text, localeSep, ".");
    return text;
}

std::string LocalizeDecimal(std::string text, std::string_view localeSep)
{
    if (!localeSep.empty() && localeSep != ".")
        ReplaceAll(text, ".", localeSep);
    return text;
}

bool IsPositiveNumberText(std::string_view text, std::string_view localeSep)
{
    const std::string normal = NormalizeDecimal(std::string(text), localeSep);
    enum class State { Start, LeadingBlanks, InNumber, TrailingBlanks };
    State state = State::Start;
    bool seen = false;
    for (char c : normal) {
        if (c == ' ') {
            if (state == State::Start)
                state = State::LeadingBlanks;
            else if (state == State::InNumber)
                state = State::TrailingBlanks;
        } else if (IsDigit(c) || c == '.') {
            if (state == State::TrailingBlanks)
                return false;
            seen = true;
            state = State::InNumber;
        } else {
            return false;
        }
    }
    return seen;
}

bool IsPlainNumber(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!IsDigit(c) && c != '.' && c != '-' && c != 'e')
            return false;
    }
    return true;
}

namespace {

// Zeros appended to a general text in fixed notation until it shows
// `digits` significant digits ("12" -> "12.0", "0.05" -> "0.0500"); the
// exponent form stays as it is.
std::string FillToDigits(std::string t, int digits)
{
    if (t.find('E') != std::string::npos)
        return t;
    int significant = 0;
    bool started = false;
    for (char c : t) {
        if (c == '.')
            continue;
        started = started || c != '0';
        if (started)
            ++significant;
    }
    if (significant < digits) {
        if (t.find('.') == std::string::npos)
            t += '.';
        t.append(static_cast<std::size_t>(digits - significant), '0');
    }
    return t;
}

// The magnitude rounded exactly, half away from zero on the value of the
// double: for the values the result rounding in doubles cannot work.
std::string ExactResultText(double a, int digits)
{
    Decimal r;
    Round(a, Place::Significant, std::min(digits, ExactSignificant), r);
    LimitToGeneralDigits(r);
    return GeneralText(r, false);
}

// FormatResult of a value the fast path left undecided (and of 0 and values
// that are not finite). The rounding is worked in doubles, the figures
// counted from the floor of the decimal logarithm:
//   k = floor(log10 a), p = 10^k, m = a / p, q = 10^(digits - 1),
//   r = floor(m × q + 0.5) / q × p,
// and r is written as the general float text. So a decimal such as 1.15 or
// 0.345, held a hair below its half, still rounds up as written. A subnormal
// value (its power of ten would underflow) and a value whose rounded
// magnitude would overflow are rounded exactly instead.
std::string SlowFormatResult(double value, int digits, std::string_view localeSep)
{
    if (value == 0) {
        std::string t = "0.";
        t.append(static_cast<std::size_t>(digits - 1), '0');
        return LocalizeDecimal(std::move(t), localeSep);
    }
    // The logarithm and powers of ten of an infinity turn m into NaN; the
    // sign is kept.
    if (!std::isfinite(value))
        return value < 0 ? "-NAN" : "NAN";

    const double a = std::fabs(value);
    std::string t;
    double r = std::numeric_limits<double>::quiet_NaN();
    if (a >= std::numeric_limits<double>::min() && digits <= 309) {
        const int k = static_cast<int>(std::floor(std::log10(a)));
        const double p = fasttext::PowerOfTen(k);
        const double m = a / p;
        const double q = fasttext::PowerOfTen(digits - 1);
        r = std::floor(m * q + 0.5) / q * p;
    }
    t = std::isfinite(r) && r > 0 ? FloatToText(r) : ExactResultText(a, digits);
    t = LocalizeDecimal(FillToDigits(std::move(t), digits), localeSep);
    return value < 0 ? "-" + t : t;
}

}  // namespace

void AppendFormatResult(std::string& out, double value, int digits, std::string_view localeSep)
{
    if (digits < 1)
        digits = 1;
    if (value != 0 && std::isfinite(value)) {
        char buf[FastTextSize];
        char* const end = buf + FastTextSize;
        if (const char* p = FastResultText(end, value, digits, localeSep)) {
            out.append(p, static_cast<std::size_t>(end - p));
            return;
        }
    }
    out += SlowFormatResult(value, digits, localeSep);
}

std::string FormatResult(double value, int digits, std::string_view localeSep)
{
    std::string t;
    AppendFormatResult(t, value, digits, localeSep);
    return t;
}

std::optional<int> ResultPower(double value, int digits)
{
    // The plain form runs from 1e-5 up to 1e15: the powers between, as the
    // nearest doubles, compared with rather than worked out from a
    // logarithm, with margins far beyond their rounding.
    static constexpr double kPowers[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                         1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    static constexpr double kCarryFrom[] = {9, 9.9, 9.99, 9.999, 9.9999, 9.99999, 9.999999, 9.9999999};
    digits = std::max(digits, 1);
    if (!(value >= kPowers[0] && value < kPowers[std::size(kPowers) - 1]) ||
        digits > static_cast<int>(std::size(kCarryFrom)))
        return std::nullopt;
    // The binary exponent tells the power of ten but for one step: a value
    // of [2^(e-1), 2^e) lies at or above 10^floor((e - 1) log10 2).
    const int e = static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7FF) - 1022;
    int k = static_cast<int>(std::floor((e - 1) * 0.30102999566398120));
    if (k < -5)
        k = -5;
    if (value >= kPowers[k + 6])
        ++k;
    const double power = kPowers[k + 5];
    // Rounding carries from 10 - 0.5 * 10^(1 - digits) of the power on.
    if (!(value >= power * 1.000001 && value < power * kCarryFrom[digits - 1]))
        return std::nullopt;
    return k;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    std::size_t pos = text.find(from);
    if (pos == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    while (pos != std::string::npos) {
        out.append(text, done, pos - done);
        out.append(to);
        done = pos + from.size();
        pos = text.find(from, done);
    }
    out.append(text, done, std::string::npos);
    text = std::move(out);
}

std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty() || text.size() < from.size())
        return std::string(text);
    const auto matchesAt = [&](std::size_t i) {
        for (std::size_t k = 0; k < from.size(); ++k) {
            if (LowerAscii(text[i + k]) != LowerAscii(from[k]))
                return false;
        }
        return true;
    };
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (std::size_t i = 0; i + from.size() <= text.size();) {
        if (matchesAt(i)) {
            out.append(text, done, i - done);
            out.append(to);
            i += from.size();
            done = i;
        } else {
            ++i;
        }
    }
    out.append(text, done);
    return out;
}

std::string FloatToText(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        return "0";
    // A whole number below 10^15 has at most 15 digits: nothing to round.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        std::array<char, 24> text;
        auto r = std::to_chars(text.data(), text.data() + text.size(), static_cast<std::int64_t>(value));
        return std::string(text.data(), r.ptr);
    }
    char buf[FastTextSize];
    char* const end = buf + FastTextSize;
    if (const char* p = FastGeneralText(end, value))
        return std::string(p, static_cast<std::size_t>(end - p));
    Decimal r;
    Round(std::fabs(value), Place::Significant, 15, r);
    LimitToGeneralDigits(r);
    return GeneralText(r, value < 0);
}

namespace {

std::string FixedDecimals(double value, int decimals)
{
    char buf[FastTextSize];
    char* const end = buf + FastTextSize;
    if (const char* p = FastFixedText(end, value, decimals))
        return std::string(p, static_cast<std::size_t>(end - p));
    Decimal r;
    Round(std::fabs(value), Place::Decimals, std::min(decimals, ExactDecimals), r);
    return FixedText(r, decimals, value < 0);
}

}  // namespace

namespace {

int PatternDecimals(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '.')
            return static_cast<int>(pattern.size() - i - 1);
    }
    return 0;
}

}  // namespace

namespace {

std::string ExactFormatFloat(std::string_view pattern, double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e18)
        return FloatToText(value);
    return FixedDecimals(value, PatternDecimals(pattern));
}

}  // namespace

std::string FormatFloat(std::string_view pattern, double value)
{
    std::string t;
    AppendFormatFloat(t, pattern, value);
    return t;
}

void AppendFormatFloat(std::string& out, std::string_view pattern, double value)
{
    // A whole number with the pattern "0" (a size in mm): its digits as they
    // are. -0 shows as 0.
    if (pattern.size() == 1 && std::fabs(value) < 0x1p53 &&
        static_cast<double>(static_cast<std::int64_t>(value)) == value) {
        char buf[FastTextSize];
        char* const end = buf + FastTextSize;
        const auto whole = static_cast<std::int64_t>(value);
        char* p = PutNumber(end, static_cast<std::uint64_t>(whole < 0 ? -whole : whole));
        if (whole < 0)
            *--p = '-';
        out.append(p, static_cast<std::size_t>(end - p));
        return;
    }
    if (std::isfinite(value) && std::fabs(value) < 1e18) {
        char buf[FastTextSize];
        char* const end = buf + FastTextSize;
        if (const char* p = FastFixedText(end, value, PatternDecimals(pattern))) {
            out.append(p, static_cast<std::size_t>(end - p));
            return;
        }
    }
    out += ExactFormatFloat(pattern, value);
}

std::string FormatFixed(double value, int width, int decimals)
{
    std::string t = std::isfinite(value) ? FixedDecimals(value, std::max(decimals, 0)) : NonFiniteText(value);
    if (width > 0 && t.size() < static_cast<std::size_t>(width))
        t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    return t;
}

bool TextToFloat(std::string_view text, double& out)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    text = text.substr(first, last - first);

    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t numberStart = i;

    // Mantissa: digits with at most one ".", at least one digit. Track where
    // its first non-zero digit stands so that a range error can be told
    // apart as overflow or underflow.
    int intDigits = 0;      // significant digits before the point
    int leadingFracZeros = 0;  // zeros after the point before a non-zero digit
    bool anyDigit = false, nonZero = false, dot = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (dot)
                return false;
            dot = true;
        } else if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0')
                nonZero = true;
            if (!dot && nonZero)
                ++intDigits;
            else if (dot && !nonZero)
                ++leadingFracZeros;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    bool expNegative = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        const std::size_t expStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == expStart)
            return false;
    }
    if (i != text.size())
        return false;

    // from_chars takes no leading "+": skip the sign, it is applied below.
    double value = 0;
    const char* begin = text.data() + numberStart;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(begin, end, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Decide by where the leading digit stands: far left is overflow.
        long long exponent = 0;
        const std::size_t e = text.find_first_of("eE", numberStart);
        if (e != std::string_view::npos) {
            // Only the sign and rough size matter; clamp long exponents.
            std::size_t k = e + 1;
            if (k < text.size() && (text[k] == '+' || text[k] == '-'))
                ++k;
            for (; k < text.size() && exponent < 100000; ++k)
                exponent = exponent * 10 + (text[k] - '0');
            if (expNegative)
                exponent = -exponent;
        }
        const long long lead = intDigits > 0 ? exponent + intDigits - 1 : exponent - leadingFracZeros - 1;
        if (lead >= 0)
            return false;
        value = 0;
    } else if (r.ec != std::errc() || r.ptr != end) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace venmora
