// The flow formula evaluator: a hand-written lexer and a recursive-descent
// parser over one working text. Recursion depth is bounded by the text length
// (255 characters): every nested call consumes at least one token.
#include "units/evaluator.h"

#include "units/number_text.h"
#include "units/utf16_length.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace venmora {
namespace {

constexpr double Pi = 3.141592653589793;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// A stored (NUL-terminated) variable name against a name of at most 31
// characters, ignoring case.
bool IsStoredName(const std::array<char, 32>& stored, std::string_view name)
{
    if (stored[name.size()] != '\0')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (LowerAscii(stored[i]) != LowerAscii(name[i]))
            return false;
    }
    return true;
}

struct Function {
    std::string_view name;
    double (*apply)(double);
};

// Tried in this order, before "pi" and before the variables.
constexpr Function Functions[] = {
    {"sqrt", [](double x) { return std::sqrt(x); }},
    {"sqr", [](double x) { return x * x; }},
    {"ln", [](double x) { return std::log(x); }},
    {"log10", [](double x) { return std::log10(x); }},
    {"exp", [](double x) { return std::exp(x); }},
    {"sin", [](double x) { return std::sin(x * Pi / 180.0); }},
    {"cos", [](double x) { return std::cos(x * Pi / 180.0); }},
    {"tan", [](double x) { return std::tan(x * Pi / 180.0); }},
    {"atan", [](double x) { return std::atan(x) * 180.0 / Pi; }},
    {"asin", [](double x) { return std::asin(x) * 180.0 / Pi; }},
    {"acos", [](double x) { return std::acos(x) * 180.0 / Pi; }},
    {"fabs", [](double x) { return std::fabs(x); }},
    {"ceil", [](double x) { return std::ceil(x); }},
    {"floor", [](double x) { return std::floor(x); }},
    {"round", [](double x) { return std::floor(x + 0.5); }},
    {"rad", [](double x) { return x * Pi / 180.0; }},
    {"deg", [](double x) { return x * 180.0 / Pi; }},
};

// A number written with a leading "." is read as 0 and its fraction: "0" goes
// in front of every "." that follows a blank (U+0020 only), an operator or a
// parenthesis ("2*.5" is read as "2*0.5"). This is the same as replacing " .",
// "+.", "-.", "*.", "/.", "^.", "(." and ")." one after the other: an inserted
// "0" can neither make nor break a match of another of them.
// Returns the number of zeros put in.
std::size_t RepairLeadingDots(std::string_view text, std::string& out)
{
    out.clear();
    std::size_t inserted = 0;
    if (text.front() == '.') {
        out += '0';
        ++inserted;
    }
    std::size_t done = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '.')
            continue;
        switch (text[i - 1]) {
        case ' ': case '+': case '-': case '*': case '/': case '^': case '(': case ')':
            out.append(text, done, i - done);
            out += '0';
            ++inserted;
            done = i;
            break;
        default:
            break;
        }
    }
    out.append(text, done);
    return inserted;
}

}  // namespace

std::string FlowEvaluator::EvaluateFlowText(std::string_view text) noexcept
{
    try {
        // The repairs only lengthen the text, so a text already too long
        // ends here without copying it.
        if (text.empty())
            return {};
        const std::size_t length = Utf16Length(text, MaxFormulaLength);
        if (length > MaxFormulaLength)
            return {};
        // Reuses the buffer of the last call.
        if (length + RepairLeadingDots(text, text_) > MaxFormulaLength)
            return {};

        failed_ = false;
        state_.cursor = 0;
        state_.token = NextToken();
        const double value = ParseExpression();
        if (failed_)
            return {};
        return FloatToText(value);
    } catch (...) {
        return {};
    }
}

int FlowEvaluator::NextToken()
{
    if (failed_)
        return TokenEnd;
    const std::size_t size = text_.size();
    std::size_t& pos = state_.cursor;
    while (pos < size && IsBlank(text_[pos]))
        ++pos;
    // The working text ends at its first NUL, as a C string would.
    if (pos >= size || text_[pos] == '\0')
        return TokenEnd;

    const char c = text_[pos];
    if (IsDigit(c)) {
        const std::size_t start = pos;
        while (pos < size && IsDigit(text_[pos]))
            ++pos;
        const std::size_t digitsEnd = pos;
        if (pos < size && text_[pos] == '.') {
            ++pos;
            while (pos < size && IsDigit(text_[pos]))
                ++pos;
        }
        if (pos < size && (text_[pos] == 'e' || text_[pos] == 'E')) {
            std::size_t exp = pos + 1;
            if (exp < size && (text_[exp] == '+' || text_[exp] == '-'))
                ++exp;
            if (exp < size && IsDigit(text_[exp])) {
                while (exp < size && IsDigit(text_[exp]))
                    ++exp;
                pos = exp;
            }
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos;
        if (pos - start <= 15 && digitsEnd == pos) {
            // A whole number of up to 15 digits is exact as a double.
            std::uint64_t whole = 0;
            for (const char* p = first; p != last; ++p)
                whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
            state_.number = static_cast<double>(whole);
        } else if (std::from_chars(first, last, state_.number).ec != std::errc() &&
                   !TextToFloat(std::string_view(first, pos - start), state_.number)) {
            // The literal is well formed (from_chars reads the same grammar),
            // so only its range can fail: a too large value reads as an
            // infinity, a too small one as 0, as strtod gives them.
            state_.number = std::numeric_limits<double>::infinity();
        }
        return TokenNumber;
    }
    if (IsNameStart(c)) {
        std::size_t length = 0;
        while (pos < size && IsNameChar(text_[pos])) {
            if (length + 1 < state_.name.size())
                state_.name[length++] = text_[pos];
            ++pos;
        }
        state_.name[length] = '\0';
        nameLength_ = length;
        return TokenName;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
        pos += DecodeUtf8(text_, pos).bytes;
        return TokenForeign;
    }
    ++pos;
    return static_cast<unsigned char>(c);
}

double FlowEvaluator::ParseExpression()
{
    const auto term = [this] {
        double value = ParseUnary();
        while (state_.token == '*' || state_.token == '/') {
            const int op = state_.token;
            state_.token = NextToken();
            const double rhs = ParseUnary();
            if (op == '*')
                value *= rhs;
            else if (rhs != 0)  // a division by zero is skipped
                value /= rhs;
        }
        return value;
    };
    double value = term();
    while (state_.token == '+' || state_.token == '-') {
        const int op = state_.token;
        state_.token = NextToken();
        const double rhs = term();
        value = op == '+' ? value + rhs : value - rhs;
    }
    return value;
}

double FlowEvaluator::ParseUnary()
{
    if (state_.token == '-') {
        state_.token = NextToken();
        return -ParseUnary();
    }
    return ParsePower();
}

double FlowEvaluator::ParsePower()
{
    const double base = ParsePrimary();
    if (state_.token != '^')
        return base;
    state_.token = NextToken();
    const double exponent = ParsePower();
    return std::pow(base, exponent);
}

double FlowEvaluator::ParsePrimary()
{
    switch (state_.token) {
    case TokenNumber: {
        const double value = state_.number;
        state_.token = NextToken();
        return value;
    }
    case '(': {
        state_.token = NextToken();
        const double value = ParseExpression();
        state_.token = NextToken();  // normally ")", skipped whatever it is
        return value;
    }
    case TokenName:
        break;
    default:
        return 0.0;  // no value here; the token stays for the caller
    }

    // Function names and "pi" have 2 to 5 letters; compare in lower case.
    if (nameLength_ >= 2 && nameLength_ <= 5) {
        std::array<char, 5> lower;
        for (std::size_t i = 0; i < nameLength_; ++i)
            lower[i] = LowerAscii(state_.name[i]);
        const std::string_view key(lower.data(), nameLength_);
        for (const Function& f : Functions) {
            if (key == f.name) {
                state_.token = NextToken();  // normally "(", skipped whatever it is
                state_.token = NextToken();
                const double x = ParseExpression();
                state_.token = NextToken();  // normally ")"
                return f.apply(x);
            }
        }
        if (key == "pi") {
            state_.token = NextToken();
            return Pi;
        }
    }
    return ParseVariable();
}

double FlowEvaluator::ParseVariable()
{
    const std::string_view name(state_.name.data(),
                                std::min<std::size_t>(nameLength_, VariableNameLength));
    int slot = 0;
    while (slot < state_.count && !IsStoredName(state_.varNames[slot], name))
        ++slot;
    if (slot == state_.count) {
        if (state_.count == MaxVariables) {
            failed_ = true;
            state_.token = TokenEnd;
            return 0.0;
        }
        auto& stored = state_.varNames[slot];
        name.copy(stored.data(), name.size());
        stored[name.size()] = '\0';
        state_.varValues[slot] = 0.0;
        ++state_.count;
    }
    state_.token = NextToken();
    if (state_.token != '=')
        return state_.varValues[slot];
    state_.token = NextToken();
    const double value = ParseExpression();
    if (failed_)
        return 0.0;
    state_.varValues[slot] = value;
    return value;
}

}  // namespace venmora
