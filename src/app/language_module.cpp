// Language module file format
// ===========================
//
// A module is a UTF-8 text file (a byte-order mark at the very start is
// allowed and skipped). Lines end with LF, CR LF or CR alone, as editors
// leave them (also mixed in one file); the blanks and tabs an editor may
// leave at the end of a line are part of the line end. Every line is one of:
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
// A text may not begin with a raw blank (write \s there, and at its end,
// where a raw one is taken for an editor's) and may not hold control
// characters (write \n and \t). "=" needs no escape after the first one; an
// empty text ("NNNN="), or one of blanks alone ("NNNN=\s"), gives no text,
// and the entry reads in English as a missing one does (string_table.h).
//
// A line of any other form, an id that is bad or given before, an unknown
// escape, a backslash at the end of the line, invalid UTF-8 or a byte-order
// mark in an entry's line is passed over: it costs that entry alone, which
// reads in English, and the lines passed over are told to the user. A
// comment is never looked into.
#include "app/language_module.h"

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
    if (!raw.empty() && raw.front() == ' ') {
        why = "raw blank at the start of the text (write \\s)";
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

}  // namespace

ParsedModule ParseLanguageModule(std::string_view content)
{
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (content.substr(0, kBom.size()) == kBom)
        content.remove_prefix(kBom.size());

    ParsedModule module;
    const auto passOver = [&module](int line, std::string why) {
        if (module.passedOver.size() < kMostToldLines)
            module.passedOver.push_back({line, std::move(why)});
        ++module.passedOverCount;
    };
    std::vector<bool> seen(65536, false);
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        ++lineNo;
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        pos = end + (content.substr(end, 2) == "\r\n" ? 2 : 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        if (!IsValidUtf8(line)) {
            passOver(lineNo, "invalid UTF-8");
            continue;
        }
        if (line.find(kBom) != std::string_view::npos) {
            passOver(lineNo, "byte-order mark inside the file");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            passOver(lineNo, "missing \"=\"");
            continue;
        }
        int id = 0;
        if (!ParseId(line.substr(0, eq), id)) {
            passOver(lineNo, "bad id");
            continue;
        }
        if (seen[static_cast<std::size_t>(id)]) {
            passOver(lineNo, "id given before");
            continue;
        }
        std::string text, why;
        if (!ParseText(line.substr(eq + 1), text, why)) {
            passOver(lineNo, why);
            continue;
        }
        seen[static_cast<std::size_t>(id)] = true;
        module.entries.emplace_back(id, std::move(text));
    }

    std::sort(module.entries.begin(), module.entries.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return module;
}

std::optional<ParsedModule> ReadLanguageModule(const std::string &path, ModuleError *error)
{
    std::string content;
    std::string why;
    if (!ReadRegularFile(path, content, kMaxModuleBytes, &why)) {
        if (error) {
            error->line = 0;
            error->message = why;
        }
        return std::nullopt;
    }
    return ParseLanguageModule(content);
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

}  // namespace venmora
