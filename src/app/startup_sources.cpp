/*
 * Composes the places a style list may come from and asks for them in order. SourcesFor only
 * builds strings; FillFromFirstSource reaches the data through the loader it is handed.
 */
#include "app/startup_sources.h"

namespace venmora::startup {

std::string JoinProgramPath(const std::string &dir, const std::string &file)
{
    // Without this test an empty dir would give "/" plus the file name, a path at the root.
    if (dir.empty())
        return file;
    if (dir.back() == '/')
        return dir + file;
    return dir + '/' + file;
}

StyleListSources SourcesFor(StyleKind kind, const std::string &listName,
                            const std::string &programDir, int lang)
{
    const bool japanese = lang == 1;
    const char *defaultName = nullptr;
    if (kind == StyleKind::Duct)
        defaultName = japanese ? "Venmora_Duct_default_jp.cfg" : "Venmora_Duct_default_en.cfg";
    else
        defaultName = japanese ? "Venmora_Defu_default_jp.cfg" : "Venmora_Defu_default_en.cfg";
    return {listName, JoinProgramPath(programDir, listName), JoinProgramPath(programDir, defaultName)};
}

std::string FillFromFirstSource(const StyleListSources &sources, std::vector<std::string> &fields,
                                const ListLoader &load)
{
    // The loader's answer decides, not the size of fields, which goes on to the next source
    // uncleared.
    if (load(sources.section, fields, true))
        return sources.section;
    if (load(sources.programFile, fields, false))
        return sources.programFile;
    return load(sources.defaultFile, fields, false) ? sources.defaultFile : std::string();
}

} // namespace venmora::startup
