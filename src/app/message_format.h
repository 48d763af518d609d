// Formatting of string-table texts that carry format specifiers.
//
// A text from a language module is data, not code: it is never handed to
// printf. The formatter understands
//
//   %%                 a percent sign
//   %[-][0][w]s        a text argument, w = minimum width in characters
//   %[-][0][w]d        a whole-number argument
//   %[-][0][w][.p]f    a floating-point argument with p decimals (6 when
//                      not given), always with "." whatever the locale
//
// ("-" aligns left, "0" pads numbers with zeros; w and p have at most three
// and two digits). Every specifier must meet an argument of its own kind, in
// order, and every argument must be used. When the text of the language in
// force does not fit the arguments (a count or kind that differs, or any
// other specifier), the built-in English text of the entry is used instead.
#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace venmora {

class FormatArg {
public:
    enum class Kind { Text, Int, Float };

    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string &text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char *text) : kind_(Kind::Text), text_(text ? text : "") {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T value) : kind_(Kind::Int), int_(static_cast<long long>(value)) {}
    template <std::floating_point T>
    FormatArg(T value) : kind_(Kind::Float), float_(static_cast<double>(value)) {}

    Kind kind() const { return kind_; }
    const std::string &text() const { return text_; }
    long long intValue() const { return int_; }
    double floatValue() const { return float_; }

private:
    Kind kind_;
    std::string text_;
    long long int_ = 0;
    double float_ = 0.0;
};

// Entry id of the string table in force formatted with args (see above).
std::string FormatStr(int id, std::initializer_list<FormatArg> args);
std::string FormatStr(int id, std::span<const FormatArg> args);

// format filled with args when every specifier is understood and meets an
// argument of its kind and no argument is left over; otherwise empty.
std::optional<std::string> FormatChecked(std::string_view format, std::span<const FormatArg> args);

// The specifiers of format in order, "%%" left out, each as written (e.g.
// "%3d"); empty when format holds a specifier the formatter does not know.
std::optional<std::vector<std::string>> FormatSpecifiers(std::string_view format);

}  // namespace venmora
