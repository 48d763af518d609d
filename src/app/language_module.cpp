// Language module file format
// ===========================
//
// A module is a UTF-8 text file (a byte-order mark at the very start is
// allowed and skipped). Lines end with LF; a CR right before the LF is part
// of the line end. Every line is one of:
//
//   (empty)        ignored
//   # anything     a comment: "#" in the first column
//   NNNN=text      one string-table entry
//
// NNNN is the entry's id: decimal digits only, no sign, no blanks, no leading
// zero, at most 65535. The text is everything after the first "=", taken
// literally except for these escapes:
//
//   \n  line feed       \t  tab       \\  backslash       \s  blank
//
// A text may not begin or end with a raw blank (write \s there, so that no
// editor can strip or add one unseen) and may not hold control characters
// (write \n and \t). "=" needs no escape after the first one; an empty text
// ("NNNN="), or one of blanks alone ("NNNN=\s"), gives no text, and the entry
// reads in English as a missing one does (string_table.h).
//
// The module is strict: a line of any other form, an id that is bad or
// repeated, an unknown escape, a backslash at the end of a line, invalid UTF-8
// anywhere (comments included) or a byte-order mark elsewhere than at the
// start refuses the whole module, so a damaged file never shows a mix of
// texts.
#include "app/language_module.h"

#include "app/string_table.h"
#include "platform/file_open.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace venmora {
namespace {

constexpr std::uintmax_t kMaxModuleBytes = 4u * 1024u * 1024u;

bool ParseId(std::string_view digits, int &id)
{
    if (digits.empty() || digits.size() > 5)
        return false;
    if (digits.size() > 1 && digits[0] == '0')
        return false;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535)
        return false;
    id = value;
    return true;
}

// Unescapes the text of an entry; false with a reason when it is malformed.
bool ParseText(std::string_view raw, std::string &text, std::string &why)
{
    if (!raw.empty() && (raw.front() == ' ' || raw.back() == ' ')) {
        why = "raw blank at the start or end of the text (write \\s)";
        return false;
    }
    text.clear();
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c < 0x20 || c == 0x7F) {
            why = "control character in the text";
            return false;
        }
        if (c != '\\') {
            text.push_back(raw[i]);
            continue;
        }
        if (i + 1 == raw.size()) {
            why = "backslash at the end of the line";
            return false;
        }
        switch (raw[++i]) {
        case 'n': text.push_back('\n'); break;
        case 't': text.push_back('\t'); break;
        case 's': text.push_back(' '); break;
        case '\\': text.push_back('\\'); break;
        default:
            why = "unknown escape";
            return false;
        }
    }
    return true;
}

std::optional<StringEntries> Fail(ModuleError *error, int line, std::string message)
{
    if (error) {
        error->line = line;
        error->message = std::move(message);
    }
    return std::nullopt;
}

}  // namespace

std::optional<StringEntries> ParseLanguageModule(std::string_view content, ModuleError *error)
{
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (content.substr(0, kBom.size()) == kBom)
        content.remove_prefix(kBom.size());

    StringEntries entries;
    std::vector<bool> seen(65536, false);
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        ++lineNo;
        std::size_t end = content.find('\n', pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (!IsValidUtf8(line))
            return Fail(error, lineNo, "invalid UTF-8");
        if (line.find(kBom) != std::string_view::npos)
            return Fail(error, lineNo, "byte-order mark inside the file");
        if (line.empty() || line.front() == '#')
            continue;

        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return Fail(error, lineNo, "missing \"=\"");
        int id = 0;
        if (!ParseId(line.substr(0, eq), id))
            return Fail(error, lineNo, "bad id");
        if (seen[static_cast<std::size_t>(id)])
            return Fail(error, lineNo, "duplicate id");
        seen[static_cast<std::size_t>(id)] = true;
        std::string text, why;
        if (!ParseText(line.substr(eq + 1), text, why))
            return Fail(error, lineNo, why);
        entries.emplace_back(id, std::move(text));
    }

    std::sort(entries.begin(), entries.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return entries;
}

std::optional<StringEntries> ReadLanguageModule(const std::string &path, ModuleError *error)
{
    std::string content;
    std::string why;
    if (!ReadRegularFile(path, content, kMaxModuleBytes, &why))
        return Fail(error, 0, why);
    return ParseLanguageModule(content, error);
}

std::string LanguageAbbreviation(int lcid)
{
    switch (lcid) {
    case 1041: return "JPN";
    case 1033: return "ENU";
    default: return {};
    }
}

std::vector<std::string> LanguageModuleCandidates(const std::string &programPath, int lcid)
{
    const std::string abbreviation = LanguageAbbreviation(lcid);
    if (abbreviation.empty() || programPath.empty())
        return {};
    std::vector<std::string> result;
    for (const std::string &ext : {abbreviation, abbreviation.substr(0, 2)}) {
        std::filesystem::path p(programPath);
        p.replace_extension(ext);
        result.push_back(p.string());
    }
    return result;
}

bool LoadLanguageModuleForLocale(const std::string &programPath, int lcid)
{
    for (const std::string &candidate : LanguageModuleCandidates(programPath, lcid))
        if (LoadLanguageModule(candidate))
            return true;
    return false;
}

}  // namespace venmora
