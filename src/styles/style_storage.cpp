#include "styles/style_storage.h"

#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "styles/comma_text.h"

#include <cstdio>

namespace venmora {

namespace {

bool IsCommentOrEmpty(std::string_view line) { return line.empty() || line[0] == ';'; }

// A line must stay one line in the file it is written to.
std::string OneLine(std::string line) {
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return line;
}

}  // namespace

int CheckTextFile(const std::string& path) {
  if (path.empty()) return 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  unsigned char buffer[65536];
  int result = 1;
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    for (std::size_t i = 0; i < n; ++i) {
      if (buffer[i] <= 8) {
        result = -1;
        break;
      }
    }
    if (result != 1 || n < sizeof buffer) break;
  }
  // A folder opens but reads nothing: it is no text file.
  if (result == 1 && std::ferror(f)) result = 0;
  std::fclose(f);
  return result;
}

bool LoadConfigListFromSection(const std::string& settingsPath, std::string_view section,
                               std::vector<std::string>& fields,
                               std::vector<StyleMessage>* messages) {
  const IniFile ini(settingsPath);
  const std::size_t before = fields.size();
  bool fits = true;
  ini.VisitSectionValues(section, [&](std::string_view, std::string_view value) {
    if (!value.empty()) fits = SplitCommaText(value, fields);
    return fits;
  });
  if (!fits) {
    fields.resize(before);
    if (messages) messages->push_back(MakeMessage(kMsgStyleListTooLarge, std::string(section)));
  }
  return !fields.empty();
}

bool LoadConfigListFromFile(const std::string& path, std::vector<std::string>& fields,
                            std::vector<StyleMessage>& messages) {
  if (CheckTextFile(path) != 1) return false;
  const std::size_t before = fields.size();
  std::string bytes;
  bool read = ReadFileBytes(path, bytes);
  if (read) {
    // Line by line, so that a file of many lines costs no string per line.
    VisitDecodedLines(bytes, CurrentLegacyCodePage(), [&](std::string_view line) {
      if (!IsCommentOrEmpty(line)) read = SplitCommaText(line, fields);
      return read;
    });
  }
  if (!read) {
    // Too large to be a style list is told like any file that cannot be
    // loaded.
    fields.resize(before);
    messages.push_back(MakeMessage(kMsgNeedFiles, path, kMsgNotFoundCannotStart));
    return false;
  }
  return !fields.empty();
}

bool LoadConfigList(const std::string& name, std::vector<std::string>& fields,
                    bool fromSettings, const std::string& settingsPath,
                    std::vector<StyleMessage>& messages) {
  return fromSettings ? LoadConfigListFromSection(settingsPath, name, fields, &messages)
                      : LoadConfigListFromFile(name, fields, messages);
}

bool SaveConfigListToSection(const std::string& settingsPath, std::string_view section,
                             const std::vector<std::string>& lines) {
  IniValues values;
  for (const std::string& line : lines) {
    if (IsCommentOrEmpty(line)) continue;
    values.emplace_back(std::to_string(values.size()), OneLine(line));
  }
  try {
    IniFile(settingsPath).ReplaceSection(section, values);
    return true;
  } catch (const IniWriteError&) {
    return false;
  }
}

std::string FolderOfPath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

SaveFileResult SaveConfigListToFile(const std::string& path,
                                    const std::vector<std::string>& lines) {
  SaveFileResult result;
  result.folder = FolderOfPath(path);
  std::vector<std::string> clean;
  clean.reserve(lines.size());
  for (const std::string& line : lines) clean.push_back(OneLine(line));
  result.ok = !path.empty() && SaveTextFile(path, clean);
  if (!result.ok) result.message = MakeMessage(kMsgFilesPrefix, path, kMsgUnableToSave);
  return result;
}

}  // namespace venmora
