/*
 * Feeds formula texts to the evaluator and compares the text that comes back, so number reading,
 * arithmetic and result formatting are checked together. The table tests hand their rows to a
 * helper that builds a new evaluator for each row. The two variable tests instead keep one
 * evaluator through the whole test, because assignments must survive from call to call, and there
 * the order of the lines matters. An empty result means the text was empty or refused; malformed
 * text otherwise still gives a value.
 */
#include "units/evaluator.h"

#include <gtest/gtest.h>

#include <string>

namespace venmora {
namespace {

struct Case {
    std::string text;
    std::string expected;
};

// Each row on a fresh evaluator, so that no row sees another's variables.
void ExpectEach(const std::vector<Case>& rows)
{
    for (const Case& c : rows) {
        FlowEvaluator evaluator;
        EXPECT_EQ(evaluator.EvaluateFlowText(c.text), c.expected) << "formula \"" << c.text << '"';
    }
}

TEST(FlowEvaluatorTest, NumbersAndLeadingDotRepairs)
{
    // A point with no digit before it gets a "0" at the start of the text or after a space, an
    // operator or a bracket, so "2*.5" is worked as "2*0.5". A tab is not among these, hence 0 for
    // "\t.5". In "1 .5" the repair gives "1 0.5", and reading ends after the 1. An exponent
    // without digits is dropped, so "1e+" is 1.
    ExpectEach({
        {"", ""},           {".5", "0.5"},     {"2*.5", "1"},      {"(.5+1)", "1.5"},
        {"1000+200", "1200"}, {"1e2", "100"},  {"100.0", "100"},   {"2-7", "-5"},
        {"1e3", "1000"},    {"1.e2", "100"},   {"1e", "1"},        {"1e+", "1"},
        {"0x10", "0"},      {"1e400", "INF"},  {"1e-400", "0"},    {"-0", "0"},
        {"0.1+0.2", "0.3"}, {"1/3", "0.333333333333333"}, {"1e-6", "1E-6"},
        {"1+.5", "1.5"},    {"1-.5", "0.5"},   {"8/.5", "16"},     {"2^.5", "1.4142135623731"},
        {" .5", "0.5"},     {"1 .5", "1"},     {"(1).5", "1"},     {".5.5", "0.5"},
        {"\t.5", "0"},      {"x.5", "0"},      {"sqrt).5)", "0.707106781186548"},
    });
}

TEST(FlowEvaluatorTest, OperatorsAndPrecedence)
{
    // Minus and division group from the left, powers from the right: 2^3^2 is 2^9 = 512. The power
    // binds tighter than a leading sign, so -2^2 is -4. Division by zero leaves the left operand,
    // which later steps go on using: 8/0*2 gives 16.
    ExpectEach({
        {"1+2*3", "7"},  {"(1+2)*3", "9"},  {"10-4-3", "3"},   {"2^3^2", "512"},
        {"-2^2", "-4"},  {"2*-3", "-6"},    {"2^-1", "0"},     {"+5", "5"},
        {"*5", "0"},     {"8/0", "8"},      {"8/0*2", "16"},   {"12/4/3", "1"},
        {"10^20", "1E20"}, {"--3", "3"},    {"2 ^ 3", "8"},    {"(((((1)))))", "1"},
        {"(1200+850)*1.1", "2255"}, {"-10^400", "-INF"}, {"10^400", "INF"},
    });
}

TEST(FlowEvaluatorTest, FunctionsAndPi)
{
    // Angles are in degrees both ways: sin takes 30 and atan gives 45. Halves in round go upward,
    // not away from zero, so -2.5 becomes -2. The bracket after a function name may be "[", and a
    // missing closing one is tolerated, but "sqrt 16" gives 0.
    ExpectEach({
        {"sqrt(16)", "4"},    {"SQRT(16)", "4"},      {"sqr(3)", "9"},        {"ln(exp(2))", "2"},
        {"log10(1000)", "3"}, {"exp(0)", "1"},        {"sin(30)", "0.5"},     {"cos(60)", "0.5"},
        {"tan(45)", "1"},     {"atan(1)", "45"},      {"asin(0.5)", "30"},    {"acos(0.5)", "60"},
        {"fabs(-3)", "3"},    {"ceil(1.2)", "2"},     {"floor(-1.2)", "-2"},  {"round(2.5)", "3"},
        {"round(-2.5)", "-2"}, {"rad(180)", "3.14159265358979"}, {"deg(rad(90))", "90"},
        {"sqrt 16", "0"},     {"sqrt(16", "4"},       {"sqrt", "0"},          {"Sqrt[16]", "4"},
        {"pi", "3.14159265358979"}, {"pi*2", "6.28318530717959"}, {"PI", "3.14159265358979"},
        {"sqrt(-1)", "NAN"},  {"ln(0)", "-INF"},      {"asin(2)", "NAN"},
    });
}

TEST(FlowEvaluatorTest, MalformedTextsGiveAValueOrNothing)
{
    // Reading ends at the first character that does not fit and the value so far stands: "3 4" is
    // 3, and "abc" is 0. The last row passes its length because a plain literal would end at the
    // NUL; the expected 3 shows that "+3" behind it is not added.
    ExpectEach({
        {"(2+3", "5"}, {"3 4", "3"}, {"   ", "0"}, {"\t\n\r\v\f", "0"}, {"abc", "0"},
        {"e", "0"},    {")", "0"},   {"=5", "0"}, {"é5", "0"},          {"5é", "5"},
        {"5€+1", "5"}, {"\xff" "5", "0"}, {"5\xff+1", "5"}, {"😀", "0"},
        {std::string("1+2\0+3", 6), "3"},
    });
}

TEST(FlowEvaluatorTest, VariablesPersistAcrossCallsIgnoringCase)
{
    FlowEvaluator evaluator;
    EXPECT_EQ(evaluator.EvaluateFlowText("a = 5"), "5");
    EXPECT_EQ(evaluator.EvaluateFlowText("a*2"), "10");
    EXPECT_EQ(evaluator.EvaluateFlowText("A*2"), "10");
    EXPECT_EQ(evaluator.EvaluateFlowText("a = 2 + 3"), "5");
    // The names a and A share one entry, and assigning again reuses it, so the count is still 1.
    EXPECT_EQ(evaluator.State().count, 1);

    EXPECT_EQ(evaluator.EvaluateFlowText("b"), "0");  // unassigned: created with 0
    EXPECT_EQ(evaluator.State().count, 2);
    EXPECT_EQ(evaluator.EvaluateFlowText("b+1"), "1");
    EXPECT_EQ(evaluator.State().count, 2);

    // An assignment has a value of its own, so it can be chained or stand inside a larger formula.
    // Below, (z=4) supplies 4 to sqrt(9+16) and z stays set afterwards.
    EXPECT_EQ(evaluator.EvaluateFlowText("x = y = 3"), "3");
    EXPECT_EQ(evaluator.EvaluateFlowText("x*y"), "9");
    EXPECT_EQ(evaluator.EvaluateFlowText("sqrt(x^2+(z=4)^2)"), "5");
    EXPECT_EQ(evaluator.EvaluateFlowText("z"), "4");

    // Only the first 31 characters of a name count.
    const std::string stem = "abcdefghijklmnopqrstuvwxyz01234";
    EXPECT_EQ(evaluator.EvaluateFlowText(stem + "X = 7"), "7");
    EXPECT_EQ(evaluator.EvaluateFlowText(stem + "Y"), "7");
    EXPECT_EQ(evaluator.EvaluateFlowText(stem), "7");
    // A new name takes the entry at the end of the table, and it is stored cut to the 31
    // characters of the stem, without the X.
    EXPECT_EQ(std::string(evaluator.State().varNames[evaluator.State().count - 1].data()), stem);

    // Function names and pi are never variables; characters beyond ASCII
    // never make one either.
    const int count = evaluator.State().count;
    EXPECT_EQ(evaluator.EvaluateFlowText("pi = 3"), "3.14159265358979");
    EXPECT_EQ(evaluator.EvaluateFlowText("Ā + ā"), "0");
    EXPECT_EQ(evaluator.State().count, count);
}

TEST(FlowEvaluatorTest, FullVariableTableRefusesOnlyNewNames)
{
    FlowEvaluator evaluator;
    ASSERT_EQ(evaluator.EvaluateFlowText("a = 5"), "5");
    // Starts at 1 because a already holds one entry; the loop adds MaxVariables - 1 names and
    // fills the table exactly.
    for (int i = 1; i < MaxVariables; ++i)
        ASSERT_EQ(evaluator.EvaluateFlowText("v" + std::to_string(i) + " = " + std::to_string(i)),
                  std::to_string(i));
    ASSERT_EQ(evaluator.State().count, MaxVariables);

    EXPECT_EQ(evaluator.EvaluateFlowText("newname"), "");
    EXPECT_EQ(evaluator.EvaluateFlowText("a*2"), "10");
    // Needs v255 to exist, so MaxVariables must be at least 256 for this line to hold. It also
    // shows that lookup still ignores case once the table is full.
    EXPECT_EQ(evaluator.EvaluateFlowText("V255 + 1"), "256");
    EXPECT_EQ(evaluator.EvaluateFlowText("1+2"), "3");

    // A failure part way leaves every variable as it was.
    EXPECT_EQ(evaluator.EvaluateFlowText("a = 7 + newname"), "");
    // The bracket is worked before newname is reached, so v1 really becomes 9, while the outer
    // assignment to a is not carried out.
    EXPECT_EQ(evaluator.EvaluateFlowText("a = (v1 = 9) * newname"), "");
    EXPECT_EQ(evaluator.EvaluateFlowText("a"), "5");
    EXPECT_EQ(evaluator.EvaluateFlowText("v1"), "9");  // assigned before the failure
    // Here the failing name comes first, so the assignment behind it has no effect and a keeps 5.
    EXPECT_EQ(evaluator.EvaluateFlowText("newname + (a = 1)"), "");
    EXPECT_EQ(evaluator.EvaluateFlowText("a"), "5");
    EXPECT_EQ(evaluator.State().count, MaxVariables);
}

TEST(FlowEvaluatorTest, LengthLimitCountsUtf16UnitsAfterRepairs)
{
    const auto ones = [](int n) {  // "1+1+...+1", n characters (n odd)
        // Each pass adds two characters, so an even n would overshoot by one. For 255 the text
        // holds 128 ones and 127 plus signs, which is why the sum is 128.
        std::string s = "1";
        while (static_cast<int>(s.size()) < n)
            s += "+1";
        return s;
    };
    const auto repeat = [](const std::string& part, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += part;
        return s;
    };
    // The rows come in pairs around the limit: 255 units are worked, 256 or more give an empty
    // text. With 127 emoji the count is 1 + 2 × 127 = 255; one more makes 257.
    ExpectEach({
        {ones(255), "128"},
        {ones(255) + " ", ""},
        {std::string(256, '1'), ""},
        {std::string(255, '1'), std::string("1.11111111111111E254")},
        {"2+.5" + repeat(" ", 250), "2.5"},   // 255 characters once repaired
        {"2+.5" + repeat(" ", 251), ""},      // 256 once repaired
        {"." + std::string(254, '5'), ""},    // the "0" put in front makes 256
        {"." + std::string(253, '5'), "0.555555555555556"},
        {"1" + repeat("é", 254), "1"},        // one unit each, though two bytes
        {"1" + repeat("é", 255), ""},
        {"1" + repeat("😀", 127), "1"},       // two units each
        {"1" + repeat("😀", 128), ""},
        {"1" + repeat("\xff", 254), "1"},     // a stray byte counts as one
        {"1" + repeat("\xff", 255), ""},
    });
}

TEST(FlowEvaluatorTest, DeepNestingWithinTheLimit)
{
    // All rows but the last are at most 255 characters, so they reach the parser and nest about as
    // deeply as the limit allows. An even run of 254 minus signs cancels out, an odd run of 253
    // does not. The last row is far too long and must come back empty.
    ExpectEach({
        {std::string(127, '(') + "1" + std::string(127, ')'), "1"},
        {std::string(255, '('), "0"},
        {std::string(254, '-') + "1", "1"},
        {std::string(253, '-') + "1+", "-1"},
        {[] { std::string s; for (int i = 0; i < 127; ++i) s += "2^"; return s + "1"; }(), "INF"},
        {[] { std::string s; for (int i = 0; i < 51; ++i) s += "sqrt("; return s; }(), "0"},
        {std::string(100000, '('), ""},
    });
}

}  // namespace
}  // namespace venmora
