// The fast path of the number texts: ordinary values with up to 15 digits,
// giving the texts of the routes in number_text.cpp, which they stand in
// front of. The general and fixed texts round half away from zero on the
// exact value of the double; the result texts follow the rounding that
// FormatResult works in doubles (see ResultDigits in number_fast.cpp).
//
// For the general and fixed texts: a value scaled by an exact power of ten
// (10^0 .. 10^22) in one multiplication or division is the exact scaled
// value correctly rounded. Rounding is monotonic and every tie k + 0.5 below
// 2^52 is a double, so a scaled value off a tie rounds like the exact one; a
// value next to a tie, or of unusual magnitude, is left undecided (nullptr)
// for the exact routes.
//
// Each writer puts its text backwards in front of `end`, the end of a buffer
// of FastTextSize bytes, and returns where the text starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace venmora::fasttext {

// Room for a sign, 16 digits and 22 decimals, or for 15 digits, four zeros
// or an exponent and a separator of up to 8 bytes.
inline constexpr std::size_t FastTextSize = 48;

// The double nearest 10^k, for -308 <= k <= 308 (below 10^-307 a subnormal).
double PowerOfTen(int k);

// FormatResult's text of a finite, non-zero value with `digits` figures and
// the separator `sep` (empty means ".").
char* FastResultText(char* end, double value, int digits, std::string_view sep);

// FastResultText with three figures, the usual case, in its own build.
char* FastResult3Text(char* end, double value, std::string_view sep);

// FloatToText's text of a finite, non-zero value.
char* FastGeneralText(char* end, double value);

// The text of a finite value with `decimals` fixed decimals (".").
char* FastFixedText(char* end, double value, int decimals);

// FastFixedText with two decimals (a ratio "0.00"), in its own build.
char* FastFixed2Text(char* end, double value);

// v in decimal, no leading zeros ("0" for 0); never undecided.
char* PutNumber(char* end, std::uint64_t v);

}  // namespace venmora::fasttext
