// Numbers as text. Internally every number is written and read with "." as
// the decimal separator, whatever the process locale (no strtod/printf: they
// follow LC_NUMERIC). What the user sees and types uses the locale's separator,
// captured once at start and passed in here as `localeSep`: a one-character
// UTF-8 text; "." (or an empty text) means no replacement is needed.
//
// Rounding rule of the general, pattern and fixed formatters: half away from
// zero, judged on the exact decimal value of the double. 1.125 is exactly a
// tie and gives "1.13" with two decimals; 2.675 is stored as
// 2.67499999999999982... and gives "2.67". FormatResult rounds in doubles
// instead (see there), so that a decimal as typed rounds as written: 2.675
// gives "2.68" with three figures.
//
// Texts for values that are not finite: "NAN", "INF" and "-INF".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace venmora {

// Every occurrence of localeSep replaced by ".".
std::string NormalizeDecimal(std::string text, std::string_view localeSep);
// Every "." replaced by localeSep.
std::string LocalizeDecimal(std::string text, std::string_view localeSep);

// True when the normalised text is one unbroken run of digits and dots, with
// blanks (U+0020 only) at most before and after it. "1.2.3" and "." pass;
// signs, exponents, tabs and letters do not; nor does an empty or blank text.
bool IsPositiveNumberText(std::string_view text, std::string_view localeSep);

// True when the text is not empty and made only of "0123456789.-e" (no "+",
// no "E"). Tested as it is, without normalising.
bool IsPlainNumber(std::string_view text);

// The value rounded to `digits` significant figures (at least 1), filled with
// zeros to that many significant digits, with the locale's separator:
// 1.5 -> "1.50", 12 -> "12.0", 1234.5 -> "1230", 0.05 -> "0.0500",
// 0 -> "0.00", 0.000001234 -> "1.23E-6" (exponent form is not filled).
// The rounding is worked in doubles: with a = |value|, k = floor(log10 a),
// p = 10^k, m = a / p and q = 10^(digits - 1), the shown magnitude is
// r = floor(m × q + 0.5) / q × p written as FloatToText writes it. So 1.15
// with two figures gives "1.2" and 0.345 gives "0.35", although both doubles
// lie a hair below their halves; 4765 with three gives "4760", as m × q comes
// out just below 476.5. Subnormal values and values whose rounded magnitude
// would overflow are rounded exactly ("4.94E-324", "1.8E308").
// An infinity or NaN gives "NAN", "-NAN" for a negative infinity.
std::string FormatResult(double value, int digits, std::string_view localeSep = ".");
// The same text appended to `out` (no temporary string).
void AppendFormatResult(std::string& out, double value, int digits, std::string_view localeSep = ".");

// The power of ten of the first figure FormatResult(value, digits) writes,
// where it writes the plain decimal form and rounding to `digits` figures
// cannot carry that figure to the next power: the texts of all values of
// one such power differ in their digits alone ("1.23" and "9.87", "0.0120"
// and "0.0456", "12300" and "98700"). Unset for 0, values below 0 or not
// finite, values written with an exponent, and values next to a power of
// ten, whose figure the rounding may move.
std::optional<int> ResultPower(double value, int digits);

// Replaces every occurrence of `from` in `text` by `to`, left to right; the
// search goes on behind each inserted text. An empty `from` changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

// Like ReplaceAll but returns the result and matches ASCII letters without
// regard to case (other characters must match exactly).
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to);

// General float text: at most 15 significant digits, trailing zeros dropped,
// fixed notation for 1e-5 <= |r| < 1e15 (r being the value rounded to 15
// digits), otherwise the exponent form "1.23E-6", "1E20" (no "+", no leading
// zeros in the exponent). 0 and -0 give "0"; NaN "NAN"; infinities "INF",
// "-INF".
std::string FloatToText(double value);

// Fixed decimals after a pattern "0", "0.0", "0.00", ...: the number of "0"
// after the "." is the number of decimals (no grouping, no other pattern
// characters are understood). A value of 1e18 or more in magnitude is written
// as FloatToText gives it. A text that shows zero has no minus sign.
std::string FormatFloat(std::string_view pattern, double value);
// The same text appended to `out`.
void AppendFormatFloat(std::string& out, std::string_view pattern, double value);

// A "%<width>.<decimals>f" field: fixed decimals, right-aligned and padded with
// blanks to at least `width` characters, wider when the value needs it. A
// text that shows zero has no minus sign.
std::string FormatFixed(double value, int width, int decimals);

// Strict conversion with "." as separator: blanks (U+0020) allowed before and
// after, an optional sign, digits with at most one "." (at least one digit),
// an optional exponent (e or E, optional sign, digits). Anything else, an
// empty text included, fails. A value too large for a double fails; one too
// small becomes 0. `out` is only written on success.
bool TextToFloat(std::string_view text, double& out);

}  // namespace venmora
