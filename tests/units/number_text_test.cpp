/*
 * Pins down how numbers become text and text becomes numbers, mostly through tables of inputs and
 * exact expected strings. Two kinds of rounding are kept apart: FormatResult works in doubles from
 * the decimal logarithm, while FloatToText, FormatFloat and FormatFixed round the exact binary
 * value, halves away from zero. The text checks and TextToFloat differ in what they accept, so
 * passing one does not promise passing another. The last test repeats a few conversions under a C
 * locale with a decimal comma, and needs a locale that is installed or can be built.
 */
#include "units/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace venmora {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(DecimalSeparatorTest, NormalizeAndLocalize)
{
    struct Row { std::string sep, text, normalized, localized; };
    const Row rows[] = {
        {".", "1,5", "1,5", "1,5"},
        {".", "1.5", "1.5", "1.5"},
        {"", "1.5", "1.5", "1.5"},
        {",", "1,5", "1.5", "1,5"},
        {",", "1.5", "1.5", "1,5"},
        {",", "1,2,3", "1.2.3", "1,2,3"},
        {"٫", "1٫5", "1.5", "1٫5"},  // a separator of two UTF-8 bytes
        {"٫", "2.25", "2.25", "2٫25"},
    };
    // Normalizing turns the separator into a point, and localizing then starts from that
    // normalized text, not from the typed one. So "1.5" with a comma separator stays "1.5" at
    // first and ends as "1,5". A separator that is empty or already a point changes nothing.
    for (const Row& r : rows) {
        EXPECT_EQ(NormalizeDecimal(r.text, r.sep), r.normalized) << r.sep << " " << r.text;
        EXPECT_EQ(LocalizeDecimal(r.normalized, r.sep), r.sep.empty() || r.sep == "." ? r.normalized : r.localized)
            << r.sep << " " << r.text;
    }
}

TEST(IsPositiveNumberTextTest, Cases)
{
    // The check looks at which characters occur, not at whether they form a number: "." and
    // "1.2.3" pass, though TextToFloat refuses both. Spaces are allowed at the ends but not
    // inside, and tabs, signs and exponents are not allowed. With a comma separator the point is
    // still accepted.
    struct Row { const char* text; const char* sep; bool expected; };
    const Row rows[] = {
        {"12.5", ".", true},  {"0.5", ".", true},   {".", ".", true},    {"1.2.3", ".", true},
        {" 12.5 ", ".", true}, {"  7", ".", true},  {"7  ", ".", true},  {"", ".", false},
        {"   ", ".", false},  {"1 2", ".", false},  {"-3", ".", false},  {"+3", ".", false},
        {"1e3", ".", false},  {"12a", ".", false},  {"\t12", ".", false}, {"12\t", ".", false},
        {"1,5", ",", true},   {"1,5", ".", false},  {"1.5", ",", true},  {"١", ".", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsPositiveNumberText(r.text, r.sep), r.expected) << '"' << r.text << "\" sep " << r.sep;
}

TEST(IsPlainNumberTest, Cases)
{
    // Again a test of characters: "100-50" passes because digits, a point, a minus and a small e
    // may stand anywhere in these rows. A plus sign or a capital E fails, so "1e+3" is refused
    // while "1e-3" is accepted.
    struct Row { const char* text; bool expected; };
    const Row rows[] = {
        {"123", true}, {"1.5", true}, {"-5", true},  {"1e-3", true}, {"100-50", true},
        {"", false},   {"+5", false}, {"1e+3", false}, {"1E3", false}, {"12a", false},
        {" 12", false}, {"1,5", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(IsPlainNumber(r.text), r.expected) << '"' << r.text << '"';
}

TEST(FormatResultTest, SignificantFiguresFilledWithZeros)
{
    // Zeros fill the text up to the asked number of figures, and a zero value counts its leading 0
    // as one of them: 3 digits give "0.00" and 1 digit gives "0." with the point kept. Whole
    // figures beyond the precision become zeros, so 1234.5 is "1230". The exponent form is not
    // filled: 1e20 is "1E20", not "1.00E20".
    struct Row { double value; int digits; const char* expected; };
    const Row rows[] = {
        {0, 3, "0.00"},       {-0.0, 3, "0.00"},    {1.5, 3, "1.50"},       {2, 3, "2.00"},
        {12, 3, "12.0"},      {150, 3, "150"},      {1234.5, 3, "1230"},    {0.05, 3, "0.0500"},
        {0.123456, 3, "0.123"}, {9.996, 3, "10.0"}, {-2.5, 3, "-2.50"},     {0.000001234, 3, "1.23E-6"},
        {-148, 3, "-148"},    {0.5, 3, "0.500"},    {0.015, 3, "0.0150"},
        {0.00001, 3, "0.0000100"}, {1e20, 3, "1E20"}, {123456789e10, 3, "1.23E18"},
        {7, 2, "7.0"},        {75, 2, "75"},        {0.0123, 2, "0.012"},   {0, 2, "0.0"},
        {101.325, 6, "101.325"}, {100, 6, "100.000"}, {101.3, 6, "101.300"}, {14.696, 6, "14.6960"},
        {0, 1, "0."},         {7.5, 1, "8"},        {-7.5, 1, "-8"},
        // Halves go away from zero.
        {0.125, 2, "0.13"},   {1.125, 3, "1.13"},     {-1.125, 3, "-1.13"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatResult(r.value, r.digits), r.expected) << r.value << " with " << r.digits;
}

// The rounding is worked in doubles from the decimal logarithm: a decimal as
// typed rounds as written although its double lies a hair below the half
// (1.15 is 1.14999999999999991...), and where m × q itself comes out below
// the half the text rounds down (4765 / 1000 × 100 = 476.49999999999994).
TEST(FormatResultTest, RoundedInDoublesFromTheDecimalLogarithm)
{
    // Tracing 999.5 with 3 digits: the power is 100, so m is 9.995 and q is 100. Their product in
    // doubles falls just below 999.5, and adding 0.5 and flooring gives 999 rather than 1000.
    // Replacing this with exact rounding would change such rows.
    struct Row { double value; int digits; const char* expected; };
    const Row rows[] = {
        {1.15, 2, "1.2"},     {2.05, 2, "2.1"},     {0.345, 2, "0.35"},     {20.45, 3, "20.5"},
        {14.69595, 6, "14.6960"}, {2.675, 3, "2.68"}, {-0.345, 2, "-0.35"},
        {4765, 3, "4760"},    {4725, 3, "4720"},    {0.9995, 3, "0.999"},   {999.5, 3, "999"},
        // Next to a power of ten the logarithm decides the figures.
        {999.9999999999999, 3, "1000"}, {1000, 3, "1000"}, {0.001, 2, "0.0010"}, {1e23, 3, "1E23"},
        {9.9999999999999995e-8, 3, "1E-7"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatResult(r.value, r.digits), r.expected) << r.value << " with " << r.digits;
    // The same texts with the comma and appended to a row.
    EXPECT_EQ(FormatResult(1.15, 2, ","), "1,2");
    // The append form must keep what the string already holds, here "v=".
    std::string row = "v=";
    AppendFormatResult(row, 14.69595, 6, ",");
    EXPECT_EQ(row, "v=14,6960");
}

TEST(FormatResultTest, LocaleSeparatorAndValuesThatAreNotFinite)
{
    EXPECT_EQ(FormatResult(1.5, 3, ","), "1,50");
    EXPECT_EQ(FormatResult(0, 3, ","), "0,00");
    EXPECT_EQ(FormatResult(-0.05, 3, ","), "-0,0500");
    EXPECT_EQ(FormatResult(1234.5, 3, ","), "1230");
    EXPECT_EQ(FormatResult(0.000001234, 3, ","), "1,23E-6");

    // Infinity is written as NAN here, with a minus for the negative one, unlike FloatToText,
    // which writes INF. The sign of a NaN itself is dropped.
    EXPECT_EQ(FormatResult(NaN, 3), "NAN");
    EXPECT_EQ(FormatResult(-NaN, 3), "NAN");
    EXPECT_EQ(FormatResult(Inf, 3), "NAN");
    EXPECT_EQ(FormatResult(-Inf, 3), "-NAN");
}

TEST(FormatResultTest, ExtremeMagnitudes)
{
    // Rounded to 3 figures the largest double would be 1.80E308, which no double can hold, so the
    // text has to come from the digits and not from a rounded value. The trailing zero is dropped
    // as in other exponent forms.
    EXPECT_EQ(FormatResult(std::numeric_limits<double>::max(), 3), "1.8E308");
    EXPECT_EQ(FormatResult(std::numeric_limits<double>::denorm_min(), 3), "4.94E-324");
    EXPECT_EQ(FormatResult(-std::numeric_limits<double>::min(), 3), "-2.23E-308");
    EXPECT_EQ(FormatResult(std::numeric_limits<double>::max(), 2), "1.8E308");
    EXPECT_EQ(FormatResult(std::numeric_limits<double>::max(), 4), "1.798E308");
    EXPECT_EQ(FormatResult(1.7e308, 2), "1.7E308");
    EXPECT_EQ(FormatResult(-3e-320, 3), "-3E-320");
    // At most 15 figures carry the value; the other five of the 20 asked for are filled with
    // zeros.
    EXPECT_EQ(FormatResult(1.0 / 3, 20), "0.33333333333333300000");
}

// The text with every digit written as 0.
std::string Shape(std::string text)
{
    // Signs, separators, zeros and the E are left alone, so two equal shapes mean the same length
    // and the same layout.
    for (char &c : text)
        if (c >= '1' && c <= '9')
            c = '0';
    return text;
}

TEST(ResultPowerTest, ValuesOfOnePowerDifferInTheirDigitsAlone)
{
    // Every value given a power is written as a value of that power far
    // from both its ends is, but for the digits; values near the ends, 0,
    // negative values and those the exponent form writes get none.
    std::mt19937_64 random(27);
    // Drawn evenly over the exponent, so every decade gets its share. The range reaches past the
    // powers -5 to 14 on both sides, so values that must get no power are tried as well.
    std::uniform_real_distribution<double> exponent(-7, 16);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i)
        values.push_back(std::pow(10.0, exponent(random)));
    // Adds the risky places in each decade: its very start, and mantissas such as 9.95 or 9.995
    // that may carry into the next decade, depending on the number of digits.
    for (int k = -6; k <= 15; ++k)
        for (const double m : {1.0, 1.0000001, 1.00001, 9.949, 9.95, 9.9899, 9.99, 9.995, 9.9999999})
            values.push_back(m * std::pow(10.0, k));
    int given = 0;
    for (const int digits : {1, 2, 3, 4})
        for (const std::string sep : {".", ","})
            for (const double v : values) {
                const std::optional<int> k = ResultPower(v, digits);
                if (!k)
                    continue;
                ++given;
                // These bounds are the powers written without an exponent, from 0.00001 up to
                // values below 1E15.
                ASSERT_GE(*k, -5);
                ASSERT_LE(*k, 14);
                // The reference value 2 × 10^k lies well inside its decade, so rounding cannot
                // move it to another power.
                ASSERT_EQ(Shape(FormatResult(v, digits, sep)),
                          Shape(FormatResult(2 * std::pow(10.0, *k), digits, sep)))
                    << v << " with " << digits << " digits";
            }
    // Guards against passing without testing anything: 20198 values, 4 digit counts and 2
    // separators make 161584 tries, and most must get a power.
    EXPECT_GT(given, 100000);
    // The last three are refused for lying at or next to a power of ten: 99.96 with 3 digits would
    // round to 100, which has another layout than 99.8.
    for (const double v : {0.0, -1.5, 1e-6, 9.99e-6, 1e15, 2e20, Inf, -Inf, NaN, 0.9999999, 99.96, 1000.0})
        EXPECT_FALSE(ResultPower(v, 3)) << v;
    EXPECT_EQ(ResultPower(1.5, 3), 0);
    EXPECT_EQ(ResultPower(0.0456, 3), -2);
    EXPECT_EQ(ResultPower(99.8, 3), 1);
    // With 2 digits 99.94 rounds up to 100, so it gets no power, although 99.8 with 3 digits does.
    EXPECT_FALSE(ResultPower(99.94, 2));
}

TEST(FloatToTextTest, GeneralFormWithFifteenDigits)
{
    // The form is chosen after rounding to 15 digits: 999999999999999.9 becomes 1E15, and
    // 9.999999999999999e-6 becomes 0.00001. Without an exponent the text covers powers -5 to 14.
    // The exponent is written with no plus sign and no padding, and negative zero loses its sign.
    struct Row { double value; const char* expected; };
    const Row rows[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1.5, "-1.5"},
        {1200, "1200"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {3.141592653589793, "3.14159265358979"},
        {6.283185307179586, "6.28318530717959"},
        {0.00001, "0.00001"},
        {0.0000123, "0.0000123"},
        {9.9999e-6, "9.9999E-6"},
        {9.999999999999999e-6, "0.00001"},  // rounds up into the fixed range
        {1.23e-6, "1.23E-6"},
        {-1.23e-16, "-1.23E-16"},
        {999999999999999, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {1e23, "1E23"},  // the double lies just below 10^23
        {9.999999999999999e22, "1E23"},
        {99999.99999999999, "100000"},
        {0.001, "0.001"},
        {1e-7, "1E-7"},
        {1.5e300, "1.5E300"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {2.2250738585072e-308, "2.2250738585072E-308"},
        // Exact ties at the 15th digit go away from zero.
        {1234567890123.125, "1234567890123.13"},
        {-1234567890123.125, "-1234567890123.13"},
        {1234567890123445.0, "1.23456789012345E15"},
        {NaN, "NAN"},
        {-NaN, "NAN"},
        {Inf, "INF"},
        {-Inf, "-INF"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FloatToText(r.value), r.expected) << r.expected;
}

TEST(FormatFloatTest, FixedDecimalPatterns)
{
    // The exact binary value decides: 2.675 is stored slightly below the half and gives 2.67,
    // where FormatResult gives 2.68, while 1.125 is a true tie and goes up. A result that rounds
    // to zero loses its minus. From 1e18 on, the "0" pattern switches to the exponent form.
    struct Row { const char* pattern; double value; const char* expected; };
    const Row rows[] = {
        {"0", 0, "0"},          {"0", 250.4, "250"},    {"0", 0.5, "1"},       {"0", 1.5, "2"},
        {"0", 2.5, "3"},        {"0", -2.5, "-3"},      {"0", -0.4, "0"},      {"0", -0.0, "0"},
        {"0", 249.99999, "250"}, {"0", 1e17, "100000000000000000"},
        {"0", 123456789012345678.0, "123456789012345680"},
        {"0", 1e18, "1E18"},    {"0", -2e20, "-2E20"},
        {"0.00", 1.125, "1.13"}, {"0.00", -1.125, "-1.13"}, {"0.00", 0.125, "0.13"},
        {"0.00", 2.675, "2.67"}, {"0.00", 1.005, "1.00"}, {"0.00", 0.285, "0.28"},
        {"0.00", 8.345, "8.35"}, {"0.00", 1.5, "1.50"},  {"0.00", 0, "0.00"},   {"0.00", -0.001, "0.00"},
        {"0.00", 99.995, "100.00"}, {"0.00", 0.004999, "0.00"}, {"0.00", 0.005, "0.01"},
        {"0.0", 0.25, "0.3"},   {"0.0", 0.35, "0.3"},   {"0.0", 0.05, "0.1"},
        {"0.000", 1e-10, "0.000"}, {"0.0000", 588.57778333, "588.5778"},
        {"0.00", 4.9e-324, "0.00"},
        {"0", NaN, "NAN"},      {"0.00", Inf, "INF"},   {"0.00", -Inf, "-INF"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatFloat(r.pattern, r.value), r.expected) << r.pattern << " " << r.value;
}

TEST(FormatFixedTest, PrintfStyleFields)
{
    // The width is a minimum: short texts are padded with spaces on the left, and longer ones such
    // as 1234567.89 are not cut. Unlike FormatFloat, large values stay in full, so 1e21 has all
    // its zeros.
    struct Row { double value; int width, decimals; const char* expected; };
    const Row rows[] = {
        {10, 7, 2, "  10.00"},         {1.000278, 7, 2, "   1.00"},  {4, 7, 2, "   4.00"},
        {0.15, 7, 2, "   0.15"},       {101.325, 9, 5, "101.32500"}, {20, 7, 2, "  20.00"},
        {0, 5, 2, " 0.00"},            {-5, 7, 2, "  -5.00"},     {-0.001, 7, 2, "   0.00"},
        {1234567.891, 7, 2, "1234567.89"}, {1.125, 5, 2, " 1.13"}, {2.675, 5, 2, " 2.67"},
        {3, 2, 0, " 3"},               {12, 2, 0, "12"},          {123, 2, 0, "123"},
        {0.5, 3, 0, "  1"},            {1e21, 1, 1, "1000000000000000000000.0"},
        {NaN, 7, 2, "    NAN"},        {-Inf, 7, 2, "   -INF"},   {Inf, 2, 2, "INF"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatFixed(r.value, r.width, r.decimals), r.expected) << r.value;
}

TEST(FormatFixedTest, HugeAndTinyValuesAreWrittenInFull)
{
    const std::string max = FormatFixed(std::numeric_limits<double>::max(), 7, 2);
    // The largest double has 309 digits before the point, and ".00" adds three.
    EXPECT_EQ(max.size(), 309u + 3u);
    EXPECT_EQ(max.substr(0, 17), "17976931348623157");
    EXPECT_EQ(max.substr(max.size() - 3), ".00");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::denorm_min(), 0, 2), "0.00");
}

TEST(TextToFloatTest, AcceptedTexts)
{
    // Spaces around the number, a leading plus and a point at either end are all read. Values too
    // small for a double are accepted as 0, and a zero mantissa is 0 however large its exponent.
    struct Row { const char* text; double expected; };
    const Row rows[] = {
        {"1.5", 1.5},      {" 1.5 ", 1.5},   {"+2", 2},          {"-2.5e3", -2500},
        {".5", 0.5},       {"1.", 1},        {"1E5", 1e5},       {"1e+5", 1e5},
        {"0.1", 0.1},      {"007", 7},       {"  -0 ", 0},       {"1e-400", 0},
        {"-1e-400", 0},    {"0.000e99999", 0}, {"1e-310", 1e-310},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"101.32500", 101.325}, {"  10.00", 10},
    };
    for (const Row& r : rows) {
        // Starts at a value no row expects, so a call that returned true without writing would be
        // caught.
        double out = -99;
        EXPECT_TRUE(TextToFloat(r.text, out)) << '"' << r.text << '"';
        EXPECT_EQ(out, r.expected) << '"' << r.text << '"';
    }
    double out = 0;
    ASSERT_TRUE(TextToFloat("-0", out));
    // Needs signbit, because -0 compares equal to 0 and the table above cannot tell them apart.
    EXPECT_TRUE(std::signbit(out));
}

TEST(TextToFloatTest, RefusedTexts)
{
    // Overflow is refused although underflow is accepted: "1e400" fails where "1e-400" reads as 0.
    // Tabs do not count as surrounding spaces, and neither a comma, a full-width digit nor words
    // such as "inf" are taken.
    const char* rows[] = {"", " ", ".", "-", "+", "1.2.3", "abc", "1e", "1e+", "e5", "--1", "+-1",
                          "1 2", "\t1", "1\t", "0x10", "inf", "nan", "INF", "1,5", "1e400",
                          "-1e400", "1e99999999999999999999", "5%", "１"};
    for (const char* text : rows) {
        double out = 42;
        EXPECT_FALSE(TextToFloat(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, 42) << "written on failure: \"" << text << '"';
    }
    double out = 42;
    // The length of 2 keeps the NUL inside the view. It counts as a character that does not
    // belong, not as the end of the text.
    EXPECT_FALSE(TextToFloat(std::string_view("1\0", 2), out));
}

TEST(ReplaceAllTest, OnePassLeftToRight)
{
    std::string quoted = "say \"hi\" now";
    ReplaceAll(quoted, "\"", "'");
    EXPECT_EQ(quoted, "say 'hi' now");

    std::string banana = "banana";
    ReplaceAll(banana, "a", "aa");
    // Each "a" is doubled once. Text just put in is not searched again; otherwise this replacement
    // would never end.
    EXPECT_EQ(banana, "baanaanaa");

    std::string same = "abc";
    // An empty search text matches nothing and leaves the string alone, as does one longer than
    // the string.
    ReplaceAll(same, "", "x");
    EXPECT_EQ(same, "abc");
    ReplaceAll(same, "abcd", "x");
    EXPECT_EQ(same, "abc");

    std::string overlap = "aaaa";
    ReplaceAll(overlap, "aa", "b");
    // Matches do not overlap: the search goes on behind the first "aa", so four letters give two
    // replacements.
    EXPECT_EQ(overlap, "bb");
}

TEST(ReplaceAllTest, IgnoringCase)
{
    // This variant returns the new text instead of changing its argument, and the replacement is
    // put in as given, whatever the case of the match: both "Pi" and "pI" become "P".
    EXPECT_EQ(ReplaceAllIgnoreCase("aXbxc", "x", "-"), "a-b-c");
    EXPECT_EQ(ReplaceAllIgnoreCase("Pi*pI", "pi", "P"), "P*P");
    EXPECT_EQ(ReplaceAllIgnoreCase("2*.5", "*.", "*0."), "2*0.5");
    EXPECT_EQ(ReplaceAllIgnoreCase("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAllIgnoreCase("banana", "A", "aa"), "baanaanaa");
    EXPECT_EQ(ReplaceAllIgnoreCase("É", "é", "e"), "É");  // only ASCII letters fold
}

// Switches the C locale to one whose decimal separator is a comma, building
// one with localedef into a temporary folder when none is installed.
bool SetCommaLocale()
{
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name))
            return true;
    }
    const std::string dir = ::testing::TempDir() + "venmora_locales";
    const std::string command = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
    // Without a working localedef there is no comma locale to be had; the caller then skips its
    // test instead of failing.
    if (std::system(command.c_str()) != 0)
        return false;
    // Must come before the next setlocale call, which looks for locales under this path. The
    // variable stays set for the rest of the process.
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

// Nothing here may follow the C locale: Qt sets it from the environment, and
// under a comma locale printf/strtod would write and read "1,5".
TEST(NumberTextLocaleTest, IndependentOfTheCLocale)
{
    // Copied into a string, because later setlocale calls may overwrite the text the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!SetCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma available";
    const std::string separator = std::localeconv()->decimal_point;
    double out = 0;
    // The results are only gathered while the comma locale is active; checking them waits until
    // the old locale is back.
    const bool read = TextToFloat("1.5", out);
    const std::string fixed = FormatFixed(1.5, 5, 2);
    const std::string general = FloatToText(0.25);
    const std::string result = FormatResult(2.5, 3);
    const std::string pattern = FormatFloat("0.00", 1.125);
    // Restored before the assertions, since a failing ASSERT leaves the function at once and would
    // hand the comma locale on to later tests.
    std::setlocale(LC_ALL, previous.c_str());
    // Proves that the locale really used a comma; with a point the checks below would pass without
    // showing anything.
    ASSERT_EQ(separator, ",");
    EXPECT_TRUE(read);
    EXPECT_EQ(out, 1.5);
    EXPECT_EQ(fixed, " 1.50");
    EXPECT_EQ(general, "0.25");
    EXPECT_EQ(result, "2.50");
    EXPECT_EQ(pattern, "1.13");
}

}  // namespace
}  // namespace venmora
