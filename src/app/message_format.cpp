/*
 * Expands the directives in a text with typed arguments and never calls printf. One parser reads
 * each directive, and one renderer runs either strictly, where the first mismatch yields no
 * result, or leniently, where something is produced for every input. The id-based entry points
 * chain these: the loaded text strictly, then the English text strictly, then a lenient pass.
 * Working strings are local to each call, so no state is kept here between calls.
 */
#include "app/message_format.h"

#include "app/string_table.h"

#include <charconv>

namespace venmora {
namespace {

// One format directive: "%%" or a conversion such as "%-3d".
struct Directive {
    bool percent = false;  // "%%"
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    char conversion = 0;
    std::size_t length = 0;  // characters of the directive, "%" included
};

// Reads the directive that starts with the "%" at format[i].
std::optional<Directive> ParseDirective(std::string_view format, std::size_t i)
{
    Directive directive;
    std::size_t k = i + 1;
    // Reading past the end gives '\0', which matches no flag, digit or conversion, so a text
    // ending in "%" or "%5" is refused below without an index check at each step.
    const auto at = [&](std::size_t n) { return n < format.size() ? format[n] : '\0'; };
    if (at(k) == '%') {
        directive.percent = true;
        directive.length = 2;
        return directive;
    }
    // Flags may come in either order, but each counts once. A second "0" ends this loop and is
    // read as a width digit; a second "-" is left for the conversion check, which refuses it.
    for (;; ++k) {
        if (at(k) == '-' && !directive.left)
            directive.left = true;
        else if (at(k) == '0' && !directive.zero)
            directive.zero = true;
        else
            break;
    }
    // The fourth digit refuses the directive, so the width stays at or below 999 and neither the
    // sum nor the padding can grow without bound.
    for (int digits = 0; at(k) >= '0' && at(k) <= '9'; ++k, ++digits) {
        if (digits == 3)
            return std::nullopt;
        directive.width = directive.width * 10 + (at(k) - '0');
    }
    if (at(k) == '.') {
        ++k;
        directive.precision = 0;
        int digits = 0;
        for (; at(k) >= '0' && at(k) <= '9'; ++k, ++digits) {
            if (digits == 2)
                return std::nullopt;
            directive.precision = directive.precision * 10 + (at(k) - '0');
        }
        // A point needs at least one digit after it: "%.f" is refused, not taken as precision 0.
        if (digits == 0)
            return std::nullopt;
    }
    const char c = at(k);
    if (c != 's' && c != 'd' && c != 'f')
        return std::nullopt;
    if (directive.precision >= 0 && c != 'f')
        return std::nullopt;
    directive.conversion = c;
    // k stands on the conversion letter, so "%-3d" gives k - i = 3 and a length of 4.
    directive.length = k + 1 - i;
    return directive;
}

std::string IntText(long long value)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FloatText(double value, int precision)
{
    // Enough for the widest fixed result: a sign, 309 integer digits, the point and 99 decimals
    // make 410 characters.
    char buf[512];
    // A negative precision selects the shortest form that reads back as the same value.
    // std::to_chars ignores the locale.
    const auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, value)
                                 : std::to_chars(buf, buf + sizeof buf, value,
                                                 std::chars_format::fixed, precision);
    if (r.ec != std::errc())
        return {};
    return std::string(buf, r.ptr);
}

std::size_t CharacterCount(std::string_view s)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // as one character and widths hold for non-ASCII text.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

void AppendPadded(std::string &out, std::string body, const Directive &directive)
{
    const std::size_t count = CharacterCount(body);
    const std::size_t width = static_cast<std::size_t>(directive.width);
    if (count >= width) {
        out += body;
        return;
    }
    // Cannot wrap below zero, since a body at least as wide as the field has already returned
    // uncut.
    const std::size_t pad = width - count;
    if (directive.left) {
        out += body;
        out.append(pad, ' ');
    } else if (directive.zero && directive.conversion != 's') {
        // Zeros go behind the sign: -5 under "%04d" becomes "-005". With both flags set, "-" wins
        // and the padding is spaces on the right.
        const bool sign = !body.empty() && (body[0] == '-' || body[0] == '+');
        body.insert(sign ? 1 : 0, pad, '0');
        out += body;
    } else {
        out.append(pad, ' ');
        out += body;
    }
}

bool KindFits(char conversion, FormatArg::Kind kind)
{
    switch (conversion) {
    case 's': return kind == FormatArg::Kind::Text;
    case 'd': return kind == FormatArg::Kind::Int;
    case 'f': return kind == FormatArg::Kind::Float;
    default: return false;
    }
}

// Text of arg for a specifier; an argument of another kind is shown as
// naturally as it can be (only the lenient path gets there).
std::string ArgText(const Directive &directive, const FormatArg &arg)
{
    switch (arg.kind()) {
    case FormatArg::Kind::Text:
        return arg.text();
    case FormatArg::Kind::Int:
        if (directive.conversion == 'f')
            return FloatText(static_cast<double>(arg.intValue()), directive.precision < 0 ? 6 : directive.precision);
        return IntText(arg.intValue());
    case FormatArg::Kind::Float:
        if (directive.conversion == 'f')
            return FloatText(arg.floatValue(), directive.precision < 0 ? 6 : directive.precision);
        return FloatText(arg.floatValue(), -1);
    }
    return {};
}

// strict: any mismatch fails. Otherwise every specifier takes the next
// argument whatever its kind (none: empty), an unknown one is copied as
// text, and arguments left over are dropped.
std::optional<std::string> Render(std::string_view format, std::span<const FormatArg> args, bool strict)
{
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out.push_back(format[i++]);
            continue;
        }
        const std::optional<Directive> directive = ParseDirective(format, i);
        if (!directive) {
            if (strict)
                return std::nullopt;
            // Only the "%" is copied; the characters after it pass through as ordinary text, so
            // "%5x" comes out unchanged.
            out.push_back(format[i++]);
            continue;
        }
        i += directive->length;
        if (directive->percent) {
            out.push_back('%');
            continue;
        }
        if (next >= args.size()) {
            if (strict)
                return std::nullopt;
            // The missing argument still fills its field: "%3d" gives three spaces, "%03d" gives
            // "000".
            AppendPadded(out, {}, *directive);
            continue;
        }
        const FormatArg &arg = args[next++];
        if (strict && !KindFits(directive->conversion, arg.kind()))
            return std::nullopt;
        AppendPadded(out, ArgText(*directive, arg), *directive);
    }
    if (strict && next != args.size())
        return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> FormatChecked(std::string_view format, std::span<const FormatArg> args)
{
    return Render(format, args, true);
}

std::optional<std::vector<std::string>> FormatSpecifiers(std::string_view format)
{
    std::vector<std::string> directives;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        const std::optional<Directive> directive = ParseDirective(format, i);
        // One unknown directive discards the whole list, which differs from the empty list
        // returned for a text without specifiers.
        if (!directive)
            return std::nullopt;
        if (!directive->percent)
            directives.emplace_back(format.substr(i, directive->length));
        i += directive->length;
    }
    return directives;
}

std::string FormatStr(int id, std::initializer_list<FormatArg> args)
{
    return FormatStr(id, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string FormatStr(int id, std::span<const FormatArg> list)
{
    const std::string &text = LoadStr(id);
    // An empty text fails here when there are arguments, because they are left over, and so falls
    // through to English; without arguments it is returned as it is.
    if (std::optional<std::string> s = Render(text, list, true))
        return *s;
    const std::string &english = LoadStrEnglish(id);
    if (std::optional<std::string> s = Render(english, list, true))
        return *s;
    // The caller and the built-in text disagree: a fault of the program, not
    // of the module. Show what can be shown rather than nothing.
    return *Render(english.empty() ? text : english, list, false);
}

}  // namespace venmora
