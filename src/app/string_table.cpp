#include "app/string_table.h"

#include "app/language_module.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace venmora {
namespace {

const std::string *Find(const StringEntries &entries, int id)
{
    const auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                      [](const auto &e, int key) { return e.first < key; });
    return it != entries.end() && it->first == id ? &it->second : nullptr;
}

const StringEntries &English()
{
    static const StringEntries table = [] {
        StringEntries t;
        for (const StringEntry &e : EnglishStringTable())
            t.emplace_back(e.id, e.text);
        return t;
    }();
    return table;
}

// Every module loaded in this run. Tables are kept after they are replaced
// so that references handed out by LoadStr never dangle.
std::vector<std::unique_ptr<const StringEntries>> &LoadedModules()
{
    static std::vector<std::unique_ptr<const StringEntries>> modules;
    return modules;
}

const StringEntries *g_module = nullptr;

// The language of the texts in force.
const std::string kBuiltInLanguage = "ENU";
std::string g_language = kBuiltInLanguage;

const std::string &Empty()
{
    static const std::string empty;
    return empty;
}

// Whether a text shows nothing: blanks of any width, tabs, line breaks and
// the characters of no width, and nothing else.
bool ShowsNothing(const std::string &text)
{
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::all_of(t.begin(), t.end(), [](QChar c) {
        return c.isSpace() || c == QChar(0x200B) || c == QChar(0x200C) || c == QChar(0x200D) ||
               c == QChar(0x2060) || c == QChar(0xFEFF);
    });
}

}  // namespace

const std::string &LoadStrEnglish(int id)
{
    const std::string *text = Find(English(), id);
    return text ? *text : Empty();
}

const std::string &LoadStr(int id)
{
    // An entry the module lacks reads in English: a caption, a message or a
    // format the module forgot is still there for the user, never blank.
    if (g_module)
        if (const std::string *text = Find(*g_module, id))
            return *text;
    return LoadStrEnglish(id);
}

bool LoadLanguageModule(const std::string &path, const std::string &language, PassedOverLines *passedOver)
{
    std::optional<ParsedModule> module = ReadLanguageModule(path);
    if (!module)
        return false;
    if (passedOver && module->passedOverCount > 0) {
        passedOver->path = path;
        passedOver->lines.clear();
        for (const ModuleError &e : module->passedOver)
            passedOver->lines.push_back(e.line);
        passedOver->count = module->passedOverCount;
    }
    StringEntries &entries = module->entries;
    // Only a text for an entry the program has counts: an empty text, one of
    // blanks alone, or one for an id the program never asks for, gives the
    // user nothing and is dropped, so that its entry reads in English. A
    // module left with no text at all cannot stand for a language and is
    // not loaded.
    std::erase_if(entries, [](const auto &e) { return ShowsNothing(e.second) || !Find(English(), e.first); });
    if (entries.empty())
        return false;
    LoadedModules().push_back(std::make_unique<const StringEntries>(std::move(entries)));
    g_module = LoadedModules().back().get();
    g_language = language;
    return true;
}

bool LoadLanguageModuleForLocale(const std::string &programPath, int lcid, PassedOverLines *passedOver)
{
    // The lines passed over of the module that loads; when none loads, of
    // the first one tried that has any, the one the user meant to be read.
    std::optional<PassedOverLines> firstTold;
    for (const std::string &candidate : LanguageModuleCandidates(programPath, lcid)) {
        PassedOverLines lines;
        if (LoadLanguageModule(candidate, LanguageAbbreviation(lcid), &lines)) {
            if (passedOver)
                *passedOver = std::move(lines);
            return true;
        }
        if (lines.count > 0 && !firstTold)
            firstTold = std::move(lines);
    }
    if (passedOver)
        *passedOver = firstTold.value_or(PassedOverLines{});
    return false;
}

void ResetToBuiltInTexts()
{
    g_module = nullptr;
    g_language = kBuiltInLanguage;
}

const std::string &LanguageInUse()
{
    return g_language;
}

bool LanguageModuleLoaded()
{
    return g_module != nullptr;
}

}  // namespace venmora
