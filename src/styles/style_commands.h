#pragma once
// What the settings dialog's Save, Save to File and Load from File commands
// do with the styles, without any widget: the dialog asks for the file,
// applies the styles to the main window and shows the messages handed back.
//
// `section` is the settings-file section of the kind (string-table entry
// 1096 "Venmora_Duct.cfg" or 1104 "Venmora_Defu.cfg"), `settingsPath` the
// settings file.

#include "styles/style_line.h"
#include "styles/style_message.h"
#include "styles/style_record.h"
#include "units/unit_table.h"

#include <optional>
#include <string>
#include <vector>

namespace venmora {

// Save: the styles' list (header without the air-state lines, then the
// records) stored in the kind's section, which then holds exactly these
// styles under keys "0" .. n-1 (none at all for an empty list). False when
// the settings file could not be written; that is not shown to the user,
// and the section then keeps its former styles.
bool SaveDuctStyles(const std::string& settingsPath, const std::string& section,
                    const DuctStyleList& styles, const UnitTable& units,
                    const CfgHeaderLines& header);
bool SaveDiffuserStyles(const std::string& settingsPath, const std::string& section,
                        const DiffuserStyleList& styles, const UnitTable& units,
                        const CfgHeaderLines& header);

struct ExportResult {
  bool fileWritten = false;
  bool sectionStored = false;
  // The new last style-file folder (the file's folder, with its "/"), set
  // also when the file could not be written.
  std::string cfgPath;
  // Message 1112 + path + 1113 when the file could not be written.
  std::optional<StyleMessage> message;
};

// Export, after the dialog has asked for the path (and for leave to replace
// an existing file) and applied the styles: writes the style file (full
// header, then the records) and stores the same list in the section. The
// section is stored also when the file could not be written.
ExportResult ExportDuctStyles(const std::string& filePath, const std::string& settingsPath,
                              const std::string& section, const DuctStyleList& styles,
                              const UnitTable& units, const CfgHeaderLines& header,
                              const DuctAirHeaderLines& airLines);
ExportResult ExportDiffuserStyles(const std::string& filePath, const std::string& settingsPath,
                                  const std::string& section, const DiffuserStyleList& styles,
                                  const UnitTable& units, const CfgHeaderLines& header);

template <typename Style>
struct ImportResult {
  // True when every record of the file could be read: `styles` then holds
  // them in file order and replaces the dialog's working copy whole. False
  // otherwise: the working copy must stay as it was.
  bool ok = false;
  std::vector<Style> styles;
  // On failure: message 1110 + path + 1111 when the file could not be
  // loaded, then always message 1149 with the path. On success: message
  // 1320 with the path when the list stopped at an empty field with styles
  // after it.
  std::vector<StyleMessage> messages;
};

ImportResult<DuctSelectionStyle> ImportDuctStyles(const std::string& path,
                                                  const UnitTable& units,
                                                  int materialCount = kMaterialCount);
ImportResult<DiffuserSelectionStyle> ImportDiffuserStyles(const std::string& path,
                                                          const UnitTable& units);

}  // namespace venmora
