// Language modules: files beside the program that supply the string table of
// one interface language (the file format is described in
// language_module.cpp), and the rule that finds the module of a locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace venmora {

// Entries of a module, sorted by id, ids unique.
using StringEntries = std::vector<std::pair<int, std::string>>;

// Why a module was refused: the 1-based line (0 when the file as a whole is
// at fault) and a short English description for diagnostics.
struct ModuleError {
    int line = 0;
    std::string message;
};

// Parses the whole content of a module file. Any malformed line refuses the
// whole module: the result is empty and error (when given) says why.
std::optional<StringEntries> ParseLanguageModule(std::string_view content,
                                                 ModuleError *error = nullptr);

// Reads and parses the module file at path; a missing or unreadable file,
// one that is not a regular file, or one larger than 4 MiB is refused too.
std::optional<StringEntries> ReadLanguageModule(const std::string &path,
                                                ModuleError *error = nullptr);

// Three-letter abbreviation of a locale's language, as module files are
// named: 1041 gives "JPN", 1033 "ENU"; empty for any other locale.
std::string LanguageAbbreviation(int lcid);

// The files tried for a locale, in order: the program's path with its
// extension replaced by the abbreviation ("venmora" -> "venmora.JPN"), then
// by the abbreviation's first two letters ("venmora.JP"). Empty for a locale
// without an abbreviation.
std::vector<std::string> LanguageModuleCandidates(const std::string &programPath, int lcid);

// Makes the module of a locale beside the program the source of the string
// table (string_table.h): the first candidate that loads wins. When none
// loads, the texts in force stay as they were and the result is false.
bool LoadLanguageModuleForLocale(const std::string &programPath, int lcid);

}  // namespace venmora
