// The flow formula evaluator: instead of a plain number the flow boxes accept
// a small formula with + - * / ^, parentheses, one-argument functions (angles
// in degrees), pi and variables ("a = 120", later "a*2"). The variables live
// as long as the evaluator (the main window owns one, shared by both tabs).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace venmora {

// Token codes besides single ASCII characters (which are their own code).
inline constexpr int TokenEnd = 0;
inline constexpr int TokenName = 256;
inline constexpr int TokenNumber = 257;
// Any character from U+0080 up, and any byte that is not valid UTF-8: one
// token each, which the grammar never accepts.
inline constexpr int TokenForeign = 258;

inline constexpr int MaxFormulaLength = 255;   // in UTF-16 code units
inline constexpr int MaxVariables = 256;
inline constexpr int VariableNameLength = 31;  // characters that count

struct EvalState {
    int token = TokenEnd;
    std::size_t cursor = 0;  // byte offset into the working text
    double number = 0.0;
    std::array<char, 256> name{};                             // NUL-terminated
    std::array<std::array<char, 32>, MaxVariables> varNames{};  // NUL-terminated
    std::array<double, MaxVariables> varValues{};
    int count = 0;  // slots in use; filled in order, never freed
};

class FlowEvaluator {
public:
    // The value of the formula (UTF-8) as a general float text with "."
    // (see FloatToText), or the empty text when it cannot be evaluated: an
    // empty text, more than 255 UTF-16 code units after the leading-dot
    // repairs, or a new variable when all 256 slots are taken. Any bytes at
    // all are accepted.
    std::string EvaluateFlowText(std::string_view text) noexcept;

    const EvalState& State() const { return state_; }

private:
    int NextToken();
    double ParseExpression();
    double ParseUnary();
    double ParsePower();
    double ParsePrimary();
    double ParseVariable();

    EvalState state_;
    std::size_t nameLength_ = 0;  // length of state_.name
    std::string text_;            // the working text of the running evaluation
    bool failed_ = false;         // set when the variable table is full
};

}  // namespace venmora
