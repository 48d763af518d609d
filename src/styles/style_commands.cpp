/*
 * Moves duct and outlet styles between memory and their stored text. Saving and exporting first
 * build the complete list of lines, header included, and only then hand it to storage. Importing
 * runs the other way: the file is split into fields, a reader for the kind turns them into
 * records, and the caller gets the complete result or an empty list. Failures travel back in
 * return values and messages.
 */
#include "styles/style_commands.h"

#include "styles/style_reader.h"
#include "styles/style_storage.h"

namespace venmora {

namespace {

// Takes lines already built, so the file and the section are given the very same list and cannot
// differ in rounding or row numbers.
ExportResult Export(const std::string& filePath, const std::string& settingsPath,
                    const std::string& section, const std::vector<std::string>& lines) {
  ExportResult result;
  SaveFileResult file = SaveConfigListToFile(filePath, lines);
  result.fileWritten = file.ok;
  result.cfgPath = std::move(file.folder);
  result.message = std::move(file.message);
  result.sectionStored = SaveConfigListToSection(settingsPath, section, lines);
  return result;
}

// The part of an import common to both kinds. `read` fills the styles, reports through `stop`
// where in the fields it ended, and returns false when the import must fail.
template <typename Style, typename Reader>
ImportResult<Style> Import(const std::string& path, Reader&& read) {
  ImportResult<Style> result;
  std::vector<std::string> fields;
  std::size_t stop = 0;
  if (LoadConfigListFromFile(path, fields, result.messages)) {
    // `ok` starts out false, so a file that fails to load skips the reader and ends in the failure
    // branch below.
    result.ok = read(fields, result.styles, stop);
  }
  // The records before an empty field are taken; the user learns that the
  // ones after it are not, before a save could store the list without them.
  if (result.ok && FieldsAfter(fields, stop)) {
    result.messages.push_back(MakeMessage(kMsgStyleListCutShort, path));
  }
  // Records read before a bad one may already be in the list; clearing it keeps a caller from
  // taking half a file.
  if (!result.ok) {
    result.styles.clear();
    result.messages.push_back(MakeMessage(kMsgUnableToOpen, path));
  }
  return result;
}

}  // namespace

bool SaveDuctStyles(const std::string& settingsPath, const std::string& section,
                    const DuctStyleList& styles, const UnitTable& units,
                    const CfgHeaderLines& header) {
  // The null pointer leaves out the four air-state lines: three styles make 14 + 3 = 17 lines
  // here, against 21 in an export.
  return SaveConfigListToSection(settingsPath, section,
                                 BuildDuctStyleList(styles, units, header, nullptr));
}

bool SaveDiffuserStyles(const std::string& settingsPath, const std::string& section,
                        const DiffuserStyleList& styles, const UnitTable& units,
                        const CfgHeaderLines& header) {
  return SaveConfigListToSection(settingsPath, section,
                                 BuildDiffuserStyleList(styles, units, header));
}

ExportResult ExportDuctStyles(const std::string& filePath, const std::string& settingsPath,
                              const std::string& section, const DuctStyleList& styles,
                              const UnitTable& units, const CfgHeaderLines& header,
                              const DuctAirHeaderLines& airLines) {
  return Export(filePath, settingsPath, section,
                BuildDuctStyleList(styles, units, header, &airLines));
}

ExportResult ExportDiffuserStyles(const std::string& filePath, const std::string& settingsPath,
                                  const std::string& section, const DiffuserStyleList& styles,
                                  const UnitTable& units, const CfgHeaderLines& header) {
  // The outlet header has just one form, 11 lines, so an export builds the same list as a save.
  return Export(filePath, settingsPath, section, BuildDiffuserStyleList(styles, units, header));
}

ImportResult<DuctSelectionStyle> ImportDuctStyles(const std::string& path,
                                                  const UnitTable& units, int materialCount) {
  return Import<DuctSelectionStyle>(path, [&](const FieldList& f, DuctStyleList& out,
                                              std::size_t& stop) {
    // The capture supplies the units and material count, which the shared import does not know
    // about.
    return ReadDuctStylesForImport(f, units, materialCount, out, &stop);
  });
}

ImportResult<DiffuserSelectionStyle> ImportDiffuserStyles(const std::string& path,
                                                          const UnitTable& units) {
  return Import<DiffuserSelectionStyle>(path, [&](const FieldList& f, DiffuserStyleList& out,
                                                  std::size_t& stop) {
    return ReadDiffuserStylesForImport(f, units, out, &stop);
  });
}

}  // namespace venmora
