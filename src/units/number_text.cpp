// Number texts, written and read without the C locale.
//
// Every formatter rounds through one routine: the digits of the double are
// produced by std::to_chars, which rounds correctly but breaks ties to even.
// To get halves away from zero on the exact value we ask for three guard
// digits; only when those read exactly "500" may the value be a tie (or a
// hair off one), and then the exact expansion of the double decides.
#include "units/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace venmora {
namespace {

// A positive decimal value: digits × 10^(point − digits.size()), i.e. `point`
// digits stand before the decimal point. No leading zeros; an empty digit
// string is zero.
struct Decimal {
    std::string digits;
    int point = 0;
};

// A double has at most 767 significant decimal digits and at most 1074
// decimals; with these precisions to_chars gives the exact expansion.
constexpr int ExactSignificant = 780;
constexpr int ExactDecimals = 1080;

// Room for to_chars: stack storage for the usual sizes, the heap beyond.
class CharBuffer {
public:
    explicit CharBuffer(std::size_t size)
    {
        if (size > stack_.size()) {
            heap_.resize(size);
            data_ = heap_.data();
        } else {
            data_ = stack_.data();
        }
        size_ = size;
    }
    char* begin() { return data_; }
    char* end() { return data_ + size_; }

private:
    std::array<char, 128> stack_;
    std::string heap_;
    char* data_;
    std::size_t size_;
};

void StripLeadingZeros(Decimal& d)
{
    std::size_t zeros = 0;
    while (zeros < d.digits.size() && d.digits[zeros] == '0')
        ++zeros;
    d.digits.erase(0, zeros);
    d.point -= static_cast<int>(zeros);
    if (d.digits.empty())
        d.point = 0;
}

void StripTrailingZeros(Decimal& d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.point = 0;
}

// Parses "d.ddde±xx" as written by to_chars in scientific form.
Decimal FromScientific(const char* first, const char* last)
{
    Decimal d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits.push_back(*p);
    }
    int exponent = 0;
    if (p != last)
        std::from_chars(p + (p[1] == '+' ? 2 : 1), last, exponent);
    d.point = exponent + 1;
    StripLeadingZeros(d);
    return d;
}

// Parses "iii.fff" as written by to_chars in fixed form.
Decimal FromFixed(const char* first, const char* last)
{
    Decimal d;
    d.point = -1;
    for (const char* p = first; p != last; ++p) {
        if (*p == '.')
            d.point = static_cast<int>(p - first);
        else
            d.digits.push_back(*p);
    }
    if (d.point < 0)
        d.point = static_cast<int>(d.digits.size());
    StripLeadingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the digit
// that follows (the digits given must be exact, or exact enough to decide).
void RoundToCount(Decimal& d, int keep)
{
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (!up) {
        StripLeadingZeros(d);
        return;
    }
    for (auto it = d.digits.rbegin(); it != d.digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    ++d.point;
}

bool IsAmbiguous(const Decimal& d, int keep)
{
    return keep >= 0 && d.digits.size() >= static_cast<std::size_t>(keep) + 3 &&
           d.digits.compare(static_cast<std::size_t>(keep), 3, "500") == 0;
}

// The shortest text that reads back as the same double. When it has at most
// 15 significant digits it is also the exact value rounded to any count of
// digits from its own up to 15 (a normal double is closer to it than half a
// unit of the 15th digit), so the rounding needs no further work. Subnormal
// doubles are too coarse for that and take the long way.
Decimal Shortest(double a)
{
    std::array<char, 40> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::scientific);
    return FromScientific(buf.data(), r.ptr);
}

// `a` (positive, finite) rounded to `n` significant digits. Trailing zeros
// may be missing.
Decimal RoundSignificant(double a, int n)
{
    if (n <= 15 && a >= std::numeric_limits<double>::min()) {
        Decimal s = Shortest(a);
        if (s.digits.size() <= static_cast<std::size_t>(n))
            return s;
    }
    int precision = n + 2;  // n digits and three guard digits
    for (;;) {
        CharBuffer buf(static_cast<std::size_t>(precision) + 16);
        auto r = std::to_chars(buf.begin(), buf.end(), a, std::chars_format::scientific, precision);
        Decimal d = FromScientific(buf.begin(), r.ptr);
        if (IsAmbiguous(d, n) && precision < ExactSignificant) {
            precision = std::max(ExactSignificant, n + 2);
            continue;
        }
        RoundToCount(d, n);
        return d;
    }
}

// `a` (positive, finite) rounded to `decimals` places after the point.
Decimal RoundFixed(double a, int decimals)
{
    if (a >= std::numeric_limits<double>::min()) {
        Decimal s = Shortest(a);
        if (s.digits.size() <= 15 && s.point + decimals <= 15 &&
            static_cast<int>(s.digits.size()) - s.point <= decimals)
            return s;
    }
    int precision = decimals + 3;
    for (;;) {
        CharBuffer buf(static_cast<std::size_t>(precision) + 330);
        auto r = std::to_chars(buf.begin(), buf.end(), a, std::chars_format::fixed, precision);
        Decimal d = FromFixed(buf.begin(), r.ptr);
        const int keep = d.point + decimals;
        if (IsAmbiguous(d, keep) && precision < ExactDecimals) {
            precision = std::max(ExactDecimals, decimals + 3);
            continue;
        }
        RoundToCount(d, keep);
        return d;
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
std::string GeneralText(const Decimal& d)
{
    std::string t;
    const int n = static_cast<int>(d.digits.size());
    if (d.point >= -4 && d.point <= 15) {
        if (d.point <= 0) {
            t = "0.";
            t.append(static_cast<std::size_t>(-d.point), '0');
            t += d.digits;
        } else if (d.point >= n) {
            t = d.digits;
            t.append(static_cast<std::size_t>(d.point - n), '0');
        } else {
            t.assign(d.digits, 0, static_cast<std::size_t>(d.point));
            t += '.';
            t.append(d.digits, static_cast<std::size_t>(d.point));
        }
        return t;
    }
    t = d.digits.substr(0, 1);
    if (n > 1) {
        t += '.';
        t.append(d.digits, 1);
    }
    t += 'E';
    std::array<char, 16> exp;
    auto r = std::to_chars(exp.data(), exp.data() + exp.size(), d.point - 1);
    t.append(exp.data(), r.ptr);
    return t;
}

// A positive value rounded to 15 significant digits, as general text.
std::string GeneralText(Decimal d, bool negative)
{
    RoundToCount(d, 15);
    StripTrailingZeros(d);
    if (d.digits.empty())
        return "0";
    std::string t = GeneralText(d);
    return negative ? "-" + t : t;
}

std::string FixedText(const Decimal& d, int decimals, bool negative)
{
    std::string t;
    if (negative && !d.digits.empty())
        t = "-";
    const int n = static_cast<int>(d.digits.size());
    if (d.point <= 0) {
        t += '0';
    } else {
        t.append(d.digits, 0, static_cast<std::size_t>(std::min(d.point, n)));
        if (d.point > n)
            t.append(static_cast<std::size_t>(d.point - n), '0');
    }
    if (decimals > 0) {
        t += '.';
        for (int i = 0; i < decimals; ++i) {
            const int j = d.point + i;
            t += (j >= 0 && j < n) ? d.digits[static_cast<std::size_t>(j)] : '0';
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

std::string FormatResult(double value, int digits, std::string_view localeSep)
{
    if (digits < 1)
        digits = 1;
    if (value == 0) {
        std::string t = "0.";
        t.append(static_cast<std::size_t>(digits - 1), '0');
        return LocalizeDecimal(std::move(t), localeSep);
    }
    // The scaling by powers of ten that this rounding stands for turns an
    // infinity into NaN; the sign is kept.
    if (!std::isfinite(value))
        return value < 0 ? "-NAN" : "NAN";

    Decimal r = RoundSignificant(std::fabs(value), digits);
    RoundToCount(r, 15);
    StripTrailingZeros(r);
    std::string t = GeneralText(r);
    if (t.find('E') == std::string::npos) {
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
    }
    t = LocalizeDecimal(std::move(t), localeSep);
    return value < 0 ? "-" + t : t;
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
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool match = text.size() - i >= from.size();
        for (std::size_t k = 0; match && k < from.size(); ++k)
            match = LowerAscii(text[i + k]) == LowerAscii(from[k]);
        if (match) {
            out.append(to);
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string FloatToText(double value)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (value == 0)
        return "0";
    return GeneralText(RoundSignificant(std::fabs(value), 15), value < 0);
}

std::string FormatFloat(std::string_view pattern, double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e18)
        return FloatToText(value);
    const std::size_t dot = pattern.find('.');
    const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
    return FixedText(RoundFixed(std::fabs(value), decimals), decimals, value < 0);
}

std::string FormatFixed(double value, int width, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    std::string t = std::isfinite(value)
                        ? FixedText(value == 0 ? Decimal{} : RoundFixed(std::fabs(value), decimals),
                                    decimals, value < 0)
                        : NonFiniteText(value);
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
