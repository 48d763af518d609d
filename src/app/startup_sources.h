#pragma once
// Where the start-up looks for a kind's style list: the settings-file
// section named after the list, the file of that name beside the program,
// and the default file of the interface language beside the program, in
// that order; the first that yields a field wins.

#include <functional>
#include <string>
#include <vector>

namespace venmora::startup {

enum class StyleKind { Duct, Diffuser };

struct StyleListSources {
    std::string section;      // settings-file section
    std::string programFile;  // the list's file beside the program
    std::string defaultFile;  // the default list of the interface language
};

// listName is the list's name from the string table ("Venmora_Duct.cfg" or
// "Venmora_Defu.cfg"); lang 1 picks the Japanese default file, every other
// value the English one. Only that one default file is ever tried.
StyleListSources SourcesFor(StyleKind kind, const std::string &listName,
                            const std::string &programDir, int lang);

// `dir` joined with a file name by one separator.
std::string JoinProgramPath(const std::string &dir, const std::string &file);

// The loader of one source: appends the fields of `name` (a section when
// fromSettings, else a file path) and says whether the list holds a field.
using ListLoader =
    std::function<bool(const std::string &name, std::vector<std::string> &fields, bool fromSettings)>;

// Runs the chain: a later source is asked only while the earlier ones gave
// false. The decision after it is the caller's, on the list's count. Gives
// the name of the source that yielded (the section's name or the file's
// path), empty when none did.
std::string FillFromFirstSource(const StyleListSources &sources, std::vector<std::string> &fields,
                                const ListLoader &load);

} // namespace venmora::startup
