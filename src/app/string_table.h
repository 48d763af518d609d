// The program's string table: every message and most captions by number.
//
// The built-in texts are English. A language module (see language_module.h)
// supplies the texts of another language for the run; an entry it lacks, or
// gives a text for that shows nothing (empty, or blanks alone), reads in
// English, and a module that gives no text for any entry of the built-in
// table is not loaded at all. (Formats
// used by FormatStr also fall back to English when the module's text does
// not fit.) The language of the texts in force is the one whose module was
// loaded, or English without one (LanguageInUse); it is never read from the
// module's own entry 1089, which like any entry may be missing or passed over
// and then reads "ENU" from the built-in table.
//
// Used from the GUI thread only. A reference returned by LoadStr stays valid
// for the whole run, also after another module has been loaded: replaced
// tables are kept, never freed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace venmora {

// One entry of the built-in English table.
struct StringEntry {
    int id;
    const char *text;  // UTF-8
};

// The built-in English table, sorted by id, ids unique.
std::span<const StringEntry> EnglishStringTable();

// Text of entry id in the language in force: the loaded module's, else the
// built-in English one; the empty text for an id no table knows.
const std::string &LoadStr(int id);

// Text of entry id in the built-in English table (empty for an unknown id).
const std::string &LoadStrEnglish(int id);

// The lines of a module file its reader passed over (language_module.h):
// the file, the first lines by number and how many there are in all.
struct PassedOverLines {
    std::string path;
    std::vector<int> lines;
    std::size_t count = 0;
};

// Makes the module file at path the source of the texts in force, as the
// texts of `language` (its code, as LanguageAbbreviation gives it: "JPN");
// lines the reader cannot take cost their own entries alone (and are named
// in `passedOver`, when given and the file could be read). On any failure
// (missing or unreadable file, or one without a single text that shows
// something for an entry of the built-in table) the texts in force and
// their language stay as they were and the result is false.
bool LoadLanguageModule(const std::string &path, const std::string &language,
                        PassedOverLines *passedOver = nullptr);

// Makes the module of a locale beside the program the source of the texts
// in force, in the locale's language: the first of LanguageModuleCandidates
// that loads wins. When none loads, the texts in force stay as they were and
// the result is false.
// `passedOver`, when given, names the lines passed over of the module that
// loaded, or, when none did, of the first one tried that has any (none:
// count 0).
bool LoadLanguageModuleForLocale(const std::string &programPath, int lcid, PassedOverLines *passedOver = nullptr);

// Back to the built-in English texts.
void ResetToBuiltInTexts();

// The code of the language of the texts in force: "ENU" for the built-in
// English texts, else the language the loaded module was loaded as ("JPN"),
// whatever the module's own entry 1089 holds.
const std::string &LanguageInUse();

// True when a language module supplies the texts in force.
bool LanguageModuleLoaded();

}  // namespace venmora
