// Randomized checks: the formatters against a plain exact-rounding oracle,
// and the evaluator against texts of any shape. Seeds are fixed, so a failure
// repeats.
#include "units/evaluator.h"
#include "units/number_fast.h"
#include "units/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace venmora {
namespace {

// The exact decimal expansion of |v| with `decimals` places, rounded half
// away from zero by schoolbook carrying; written without a sign.
std::string OracleFixed(double v, int decimals)
{
    std::string buf(1500, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, 1100);
    std::string exact(buf.data(), r.ptr);
    const std::size_t dot = exact.find('.');
    std::string digits = exact.substr(0, dot) + exact.substr(dot + 1, static_cast<std::size_t>(decimals));
    const bool up = exact[dot + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(i)];
    }
    const std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = digits.substr(0, intLen);
    if (decimals > 0)
        out += "." + digits.substr(intLen);
    return out;
}

// Significant digits of |v| rounded half away from zero to n digits, and
// the decimal exponent of the first of them.
std::pair<std::string, int> OracleSignificant(double v, int n)
{
    std::string buf(900, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::scientific, 780);
    std::string exact(buf.data(), r.ptr);
    const std::size_t e = exact.find('e');
    int exponent = std::stoi(exact.substr(e + 1));
    std::string digits = exact.substr(0, 1) + exact.substr(2, e - 2);
    const bool up = digits[static_cast<std::size_t>(n)] >= '5';
    digits.resize(static_cast<std::size_t>(n));
    if (up) {
        int i = n - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return {digits, exponent};
}

// Doubles of every magnitude, and many that sit on or next to a decimal tie.
class RandomDoubles {
public:
    explicit RandomDoubles(unsigned seed) : rng_(seed) {}
    double Next()
    {
        switch (rng_() % 4) {
        case 0: {  // any bit pattern that is finite
            std::uint64_t bits = (static_cast<std::uint64_t>(rng_()) << 32) | rng_();
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return std::isfinite(v) ? v : 1.0;
        }
        case 1:  // k + 0.5 / 10^j: ties or their nearest doubles
            return (static_cast<double>(rng_() % 100000) * 10 + 5) / std::pow(10.0, rng_() % 8 + 1);
        case 2:  // exact binary ties: multiples of 1/8, 1/16, ...
            return std::ldexp(static_cast<double>(rng_() % 1000000), -static_cast<int>(rng_() % 6));
        default:  // ordinary flows, velocities and sizes
            return std::uniform_real_distribution<double>(-20000, 20000)(rng_);
        }
    }
    std::mt19937& Engine() { return rng_; }

private:
    std::mt19937 rng_;
};

TEST(RandomizedFormatTest, FixedDecimalsMatchExactRounding)
{
    RandomDoubles doubles(20240611);
    for (int i = 0; i < 20000; ++i) {
        const double v = doubles.Next();
        if (std::fabs(v) >= 1e18)
            continue;
        const int decimals = static_cast<int>(doubles.Engine()() % 7);
        std::string expected = OracleFixed(v, decimals);
        if (v < 0 && expected.find_first_not_of("0.") != std::string::npos)
            expected.insert(0, "-");
        ASSERT_EQ(FormatFixed(v, 0, decimals), expected) << "value " << v << " decimals " << decimals;
        const std::string pattern = decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
        ASSERT_EQ(FormatFloat(pattern, v), expected) << "value " << v << " pattern " << pattern;
    }
}

// The significant digits of a number text (trailing zeros dropped), the
// decimal exponent of the first, and whether the text has the exponent form.
struct TextDigits {
    std::string digits;
    int exponent = 0;
    bool exponentForm = false;
};

TextDigits ParseDigits(std::string text)
{
    TextDigits out;
    if (!text.empty() && text[0] == '-')
        text.erase(0, 1);
    const std::size_t e = text.find('E');
    int textExponent = 0;
    out.exponentForm = e != std::string::npos;
    if (out.exponentForm) {
        textExponent = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    int point = -1;
    for (char c : text) {
        if (c == '.')
            point = static_cast<int>(out.digits.size());
        else
            out.digits += c;
    }
    if (point < 0)
        point = static_cast<int>(out.digits.size());
    const std::size_t lead = out.digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return {"0", 0, out.exponentForm};
    out.exponent = out.exponentForm ? textExponent : point - static_cast<int>(lead) - 1;
    out.digits.erase(0, lead);
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    return out;
}

TEST(RandomizedFormatTest, GeneralTextMatchesExactRoundingAndReadsBack)
{
    RandomDoubles doubles(77);
    for (int i = 0; i < 20000; ++i) {
        const double v = doubles.Next();
        if (v == 0)
            continue;
        const std::string text = FloatToText(v);
        const auto [digits, exponent] = OracleSignificant(v, 15);
        const TextDigits parsed = ParseDigits(text);
        ASSERT_EQ(parsed.digits, digits) << "value " << v << " text " << text;
        ASSERT_EQ(parsed.exponent, exponent) << "value " << v << " text " << text;
        ASSERT_EQ(parsed.exponentForm, exponent < -5 || exponent >= 15) << text;
        ASSERT_EQ(text[0] == '-', v < 0) << text;

        double back = 0;
        ASSERT_TRUE(TextToFloat(text, back)) << text;
        ASSERT_LE(std::fabs(back - v), std::fabs(v) * 1e-14) << text;
    }
}

// FormatResult's texts are checked against ResultByFormula, defined below.
std::string ResultByFormula(double v, int n, const std::string& sep);

TEST(RandomizedFormatTest, ResultTextsFollowTheRoundingInDoubles)
{
    RandomDoubles doubles(5);
    for (int i = 0; i < 20000; ++i) {
        const double v = doubles.Next();
        if (v == 0)
            continue;
        const int n = static_cast<int>(doubles.Engine()() % 15) + 1;
        ASSERT_EQ(FormatResult(v, n), ResultByFormula(v, n, ".")) << "value " << v << " digits " << n;
    }
}

// Values a few ulps either side of the places where rounding turns: decimal
// ties at any digit position (k + 0.5) x 10^p, decade boundaries 10^p, and
// the carries (10^d - 0.5) x 10^p. The formatters decide most values from a
// scaled double and must hand every one of these to exact rounding alike.
class NearTurningPoints {
public:
    explicit NearTurningPoints(unsigned seed) : rng_(seed) {}
    double Next()
    {
        const int digits = static_cast<int>(rng_() % 16) + 1;
        const int p = static_cast<int>(rng_() % 50) - 30;
        double mantissa = 0;
        switch (rng_() % 3) {
        case 0:  // a tie after `digits` digits
            mantissa = static_cast<double>(rng_() % 1000000000) * 10 + 5;
            break;
        case 1:  // a power of ten
            mantissa = 1;
            break;
        default:  // the last tie before a carry: 9995, 99995, ...
            mantissa = std::pow(10.0, digits) - 0.5;
            break;
        }
        double v = std::stod("1e" + std::to_string(p)) * mantissa;
        for (int nudge = static_cast<int>(rng_() % 9) - 4; nudge != 0; nudge += nudge > 0 ? -1 : 1)
            v = std::nextafter(v, nudge > 0 ? 1e308 : 0.0);
        return rng_() % 2 ? v : -v;
    }
    std::mt19937& Engine() { return rng_; }

private:
    std::mt19937 rng_;
};

TEST(RandomizedFormatTest, NearTiesAndDecadesEveryFormatterMatchesItsRounding)
{
    NearTurningPoints values(31337);
    for (int i = 0; i < 60000; ++i) {
        const double v = values.Next();
        if (v == 0 || !std::isfinite(v))
            continue;
        const int n = static_cast<int>(values.Engine()() % 15) + 1;
        ASSERT_EQ(FormatResult(v, n), ResultByFormula(v, n, ".")) << "value " << v << " digits " << n;

        const std::string general = FloatToText(v);
        const auto [digits15, exponent15] = OracleSignificant(v, 15);
        const TextDigits parsed15 = ParseDigits(general);
        ASSERT_EQ(parsed15.digits, digits15) << "value " << v << " text " << general;
        ASSERT_EQ(parsed15.exponent, exponent15) << "value " << v << " text " << general;

        if (std::fabs(v) < 1e18) {
            const int decimals = static_cast<int>(values.Engine()() % 25);
            std::string expected = OracleFixed(v, decimals);
            if (v < 0 && expected.find_first_not_of("0.") != std::string::npos)
                expected.insert(0, "-");
            ASSERT_EQ(FormatFixed(v, 0, decimals), expected) << "value " << v << " decimals " << decimals;
        }
    }
}

// The whole text, not only its digits: the fast path writes it itself, so
// sign, separator, zero filling and the switch to the exponent form are
// checked against texts built from the oracle's digits (exact rounding: what
// FormatResult gives for the values the rounding in doubles cannot work).
std::string ExactResult(double v, int n, const std::string& sep)
{
    const auto [digits, exponent] = OracleSignificant(v, n);
    const int point = exponent + 1;
    std::string t;
    if (point < -4 || point > 15) {
        t = digits.substr(0, 1);
        if (digits.size() > 1)
            t += sep + digits.substr(1);
        t += "E" + std::to_string(exponent);
    } else {
        std::string all = digits;  // filled with zeros to n digits
        all.resize(static_cast<std::size_t>(std::max(n, static_cast<int>(digits.size()))), '0');
        const int count = static_cast<int>(all.size());
        if (point <= 0)
            t = "0" + sep + std::string(static_cast<std::size_t>(-point), '0') + all;
        else if (point >= count)
            t = all + std::string(static_cast<std::size_t>(point - count), '0');
        else
            t = all.substr(0, static_cast<std::size_t>(point)) + sep + all.substr(static_cast<std::size_t>(point));
    }
    return v < 0 ? "-" + t : t;
}

// The result rounding as it is defined, worked in doubles: k = floor(log10
// a), p = 10^k, m = a / p, q = 10^(n - 1), r = floor(m × q + 0.5) / q × p;
// r written as FloatToText writes it (checked above against exact rounding)
// and filled with zeros to n significant digits. A subnormal value, or one
// whose r overflows, is rounded exactly.
std::string ResultByFormula(double v, int n, const std::string& sep)
{
    const double a = std::fabs(v);
    if (!(a >= std::numeric_limits<double>::min()))
        return ExactResult(v, n, sep);
    // strtod reads "1e<k>" without a decimal point: no locale plays a part.
    auto power = [](int k) { return std::strtod(("1e" + std::to_string(k)).c_str(), nullptr); };
    const int k = static_cast<int>(std::floor(std::log10(a)));
    const double p = power(k);
    const double m = a / p;
    const double q = power(n - 1);
    const double r = std::floor(m * q + 0.5) / q * p;
    if (!std::isfinite(r))
        return ExactResult(v, n, sep);
    std::string t = FloatToText(r);
    if (t.find('E') == std::string::npos) {
        const TextDigits shown = ParseDigits(t);
        // Significant digits as written: a whole number's zeros count.
        const int significant = t.find('.') == std::string::npos
                                    ? static_cast<int>(t.size() - t.find_first_not_of('0'))
                                    : static_cast<int>(shown.digits.size());
        if (significant < n) {
            if (t.find('.') == std::string::npos)
                t += '.';
            t.append(static_cast<std::size_t>(n - significant), '0');
        }
    }
    const std::size_t dot = t.find('.');
    if (dot != std::string::npos)
        t.replace(dot, 1, sep);
    return v < 0 ? "-" + t : t;
}

TEST(RandomizedFormatTest, WholeResultTextsWithEitherSeparator)
{
    NearTurningPoints near(8);
    RandomDoubles any(9);
    for (int i = 0; i < 40000; ++i) {
        const double v = i % 2 ? near.Next() : any.Next();
        if (v == 0 || !std::isfinite(v))
            continue;
        const int n = static_cast<int>(any.Engine()() % 15) + 1;
        const std::string sep = i % 3 ? "." : ",";
        ASSERT_EQ(FormatResult(v, n, sep), ResultByFormula(v, n, sep)) << "value " << v << " digits " << n;
    }
}

// The fast path of the result texts takes the digits from the floored
// figures and never works the last two steps; over decimals as they are
// typed and over doubles of any kind it must give the very texts of the
// rounding in doubles, and decide nearly all of them itself.
TEST(RandomizedFormatTest, FastResultTextsEqualTheRoundingInDoubles)
{
    std::size_t decided = 0, checked = 0;
    auto check = [&](double v, int n) {
        const std::string expected = ResultByFormula(v, n, ".");
        char buf[fasttext::FastTextSize];
        char* const end = buf + sizeof buf;
        if (const char* p = fasttext::FastResultText(end, v, n, ".")) {
            ++decided;
            ASSERT_EQ(std::string(p, static_cast<std::size_t>(end - p)), expected) << "value " << v << " digits " << n;
        }
        ++checked;
        ASSERT_EQ(FormatResult(v, n), expected) << "value " << v << " digits " << n;
    };
    // i x 10^j as typed (the double nearest the decimal), with 1 to 6
    // figures and always with the usual 3.
    for (int j = -10; j <= 6; ++j) {
        for (int i = 1; i <= 12000; ++i) {
            const double v = std::strtod((std::to_string(i) + "e" + std::to_string(j)).c_str(), nullptr);
            check(v, i % 6 + 1);
            check(-v, 3);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    EXPECT_GT(decided, checked * 99 / 100);
    RandomDoubles any(2026);
    NearTurningPoints near(2027);
    for (int i = 0; i < 100000; ++i) {
        const double v = i % 2 ? near.Next() : any.Next();
        if (v == 0 || !std::isfinite(v))
            continue;
        check(v, static_cast<int>(any.Engine()() % 15) + 1);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(RandomizedFormatTest, AppendingGivesTheSameTexts)
{
    RandomDoubles doubles(12);
    const double specials[] = {0.0, -0.0, 1e300, -1e-300, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 2.675, 1.125};
    for (int i = 0; i < 5000; ++i) {
        const double v = i < static_cast<int>(std::size(specials)) ? specials[i] : doubles.Next();
        const int n = i % 7;
        std::string text = "row ";
        AppendFormatResult(text, v, n, i % 2 ? "," : ".");
        ASSERT_EQ(text, "row " + FormatResult(v, n, i % 2 ? "," : ".")) << v;
        const std::string pattern = n == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(n), '0');
        text = "x";
        AppendFormatFloat(text, pattern, v);
        ASSERT_EQ(text, "x" + FormatFloat(pattern, v)) << v;
    }
}

TEST(RandomizedEvaluatorTest, TextsOfAnyShapeGiveANumberTextOrNothing)
{
    static const char* const fragments[] = {
        "0", "1", "2", "9", ".", "5", "e", "E", "+", "-", "*", "/", "^", "(", ")", "=", " ", "\t",
        "a", "B", "x1", "_", "pi", "sqrt(", "SIN(", "ln(", "round(", "exp(", "1e308", "1e-320",
        "é", "😀", "\xff", "\xc3", "\xe2\x82", "" /* a NUL */, ",", "%", "[", "]",
    };
    std::mt19937 rng(4242);
    FlowEvaluator evaluator;  // one for all: variables pile up as in a long run
    for (int i = 0; i < 30000; ++i) {
        std::string text;
        const std::size_t parts = rng() % 160;
        for (std::size_t p = 0; p < parts; ++p) {
            const std::size_t k = rng() % (std::size(fragments) + 1);
            if (k == std::size(fragments))
                text += static_cast<char>(rng() % 256);  // any byte at all
            else if (std::strlen(fragments[k]) == 0)
                text += '\0';
            else
                text += fragments[k];
        }
        const std::string result = evaluator.EvaluateFlowText(text);
        if (result.empty() || result == "NAN" || result == "INF" || result == "-INF")
            continue;
        double value = 0;
        ASSERT_TRUE(TextToFloat(result, value)) << "result \"" << result << "\" of \"" << text << '"';
        ASSERT_EQ(FloatToText(value), result);
    }
    EXPECT_LE(evaluator.State().count, MaxVariables);
}

// The leading-dot repairs, done the slow way: "0" in front of a leading
// "." and then eight replacements one after the other.
std::string RepairOneByOne(const std::string& text)
{
    std::string out = !text.empty() && text[0] == '.' ? "0" + text : text;
    const char* repairs[][2] = {{" .", " 0."}, {"+.", "+0."}, {"-.", "-0."}, {"*.", "*0."},
                                {"/.", "/0."}, {"^.", "^0."}, {"(.", "(0."}, {").", ")0."}};
    for (const auto& r : repairs)
        out = ReplaceAllIgnoreCase(out, r[0], r[1]);
    return out;
}

TEST(RandomizedEvaluatorTest, RepairsMatchTheReplacementsOneByOne)
{
    static const char* const fragments[] = {".", ".", "5", " ", "+", "-", "*", "/", "^", "(", ")", "\t", "a", "=", "sqrt", "pi"};
    std::mt19937 rng(99);
    FlowEvaluator plain, repaired;  // fed alike, so their variables agree
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const std::size_t parts = rng() % 40 + 1;
        for (std::size_t p = 0; p < parts; ++p)
            text += fragments[rng() % std::size(fragments)];
        const std::string once = RepairOneByOne(text);
        ASSERT_EQ(plain.EvaluateFlowText(text), repaired.EvaluateFlowText(once)) << '"' << text << '"';
        ASSERT_EQ(RepairOneByOne(once), once);
    }
}

TEST(RandomizedEvaluatorTest, LongTextsEndAtOnce)
{
    FlowEvaluator evaluator;
    const std::string huge(20'000'000, '(');
    EXPECT_EQ(evaluator.EvaluateFlowText(huge), "");
    EXPECT_EQ(evaluator.EvaluateFlowText(std::string(1'000'000, '.')), "");
    EXPECT_EQ(evaluator.EvaluateFlowText(std::string(1'000'000, '\xff')), "");
}

}  // namespace
}  // namespace venmora
