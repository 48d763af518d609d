// Language modules: files beside the program that supply the string table of
// one interface language (the file format is described in
// language_module.cpp), and the rule that finds the module of a locale.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace venmora {

// Entries of a module, sorted by id, ids unique.
using StringEntries = std::vector<std::pair<int, std::string>>;

// A fault of a module: the 1-based line (0 when the file as a whole is at
// fault) and a short English description for diagnostics.
struct ModuleError {
    int line = 0;
    std::string message;
    bool operator==(const ModuleError &) const = default;
};

// The lines of a module its reader passed over are told by number up to
// this many; all of them are counted.
inline constexpr std::size_t kMostToldLines = 10;

// What the reader took of a module: its entries, and the lines it could not
// take (each costs its own entry alone, which then reads in English).
struct ParsedModule {
    StringEntries entries;
    std::vector<ModuleError> passedOver;  // the first kMostToldLines, in order
    std::size_t passedOverCount = 0;      // all of them
    bool operator==(const ParsedModule &) const = default;
};

// Parses the whole content of a module file, line by line.
ParsedModule ParseLanguageModule(std::string_view content);

// Reads and parses the module file at path. A missing or unreadable file,
// one that is not a regular file, or one larger than 4 MiB is refused as a
// whole: nothing, and error (when given) says why.
std::optional<ParsedModule> ReadLanguageModule(const std::string &path, ModuleError *error = nullptr);

// Three-letter abbreviation of a locale's language, as module files are
// named: 1041 gives "JPN", 1033 "ENU"; empty for any other locale.
std::string LanguageAbbreviation(int lcid);

// The files tried for a locale, in order: the program's path with its
// extension replaced by the abbreviation ("venmora" -> "venmora.JPN"), then
// by the abbreviation's first two letters ("venmora.JP"). Empty for a locale
// without an abbreviation.
std::vector<std::string> LanguageModuleCandidates(const std::string &programPath, int lcid);

}  // namespace venmora
