#include "styles/style_storage.h"

#include "platform/file_open.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "styles/comma_text.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace venmora {

namespace {

bool IsCommentOrEmpty(std::string_view line) { return line.empty() || line[0] == ';'; }

// A regular file too large to be loaded, told by its size alone.
bool LargerThanLoaded(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         static_cast<unsigned long long>(st.st_size) > kMaxTextFileSize;
}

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
  // Only a regular file can be a text file; a FIFO or a device named here is
  // not opened for good (it could block the program for ever).
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return 0;
  unsigned char buffer[65536];
  int result = 1;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = 0;
      break;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] <= 8) {
        result = -1;
        break;
      }
    }
    if (result != 1) break;
  }
  ::close(fd);
  return result;
}

bool LoadConfigListFromSection(const IniDocument& ini, std::string_view section,
                               std::vector<std::string>& fields,
                               std::vector<StyleMessage>* messages) {
  // Counted first: a list of far too many fields (a line of commas) is
  // refused without a string made for each one it holds.
  const std::size_t room = kMaxStyleListFields - std::min(fields.size(), kMaxStyleListFields);
  std::size_t count = 0;
  ini.VisitSectionValues(section, [&](std::string_view, std::string_view value) {
    count += CountCommaFields(value, room - count);
    return count <= room;
  });
  if (count > room) {
    if (messages) messages->push_back(MakeMessage(kMsgStyleListTooLarge, std::string(section)));
    return !fields.empty();
  }
  ini.VisitSectionValues(section, [&](std::string_view, std::string_view value) {
    SplitCommaText(value, fields);
    return true;
  });
  return !fields.empty();
}

bool LoadConfigListFromFile(const std::string& path, std::vector<std::string>& fields,
                            std::vector<StyleMessage>& messages) {
  // The size first: a file of gigabytes is refused at once instead of being
  // scanned whole for control bytes.
  const bool tooLarge = LargerThanLoaded(path);
  if (!tooLarge && CheckTextFile(path) != 1) return false;
  const std::size_t before = fields.size();
  std::string bytes;
  bool read = !tooLarge && ReadFileBytes(path, bytes);
  if (read) {
    // Line by line, so that a file of many lines costs no string per line;
    // each line's fields counted before they are made, so that a line of
    // far too many of them (millions of commas) costs no string per field.
    const std::size_t room = kMaxStyleListFields - std::min(before, kMaxStyleListFields);
    std::size_t count = 0;
    VisitDecodedLines(bytes, CurrentLegacyCodePage(), [&](std::string_view line) {
      if (IsCommentOrEmpty(line)) return true;
      count += CountCommaFields(line, room - count);
      if (count > room) return false;
      SplitCommaText(line, fields);
      return true;
    });
    read = count <= room;
  }
  if (!read) {
    // A file too large is told as such, with the size the program reads;
    // too many fields to be a style list like any file that cannot be
    // loaded.
    fields.resize(before);
    messages.push_back(tooLarge ? MakeMessage(kMsgFileTooLarge, path)
                                : MakeMessage(kMsgNeedFiles, path, kMsgNotFoundCannotStart));
    return false;
  }
  return !fields.empty();
}

bool LoadConfigList(const std::string& name, std::vector<std::string>& fields,
                    bool fromSettings, const IniDocument& settings,
                    std::vector<StyleMessage>& messages) {
  return fromSettings ? LoadConfigListFromSection(settings, name, fields, &messages)
                      : LoadConfigListFromFile(name, fields, messages);
}

bool SaveConfigListToSection(const std::string& settingsPath, std::string_view section,
                             const std::vector<std::string>& lines) {
  IniValues values;
  for (const std::string& line : lines) {
    if (IsCommentOrEmpty(line)) continue;
    values.emplace_back(std::to_string(values.size()), OneLine(line));
  }
  return ChangeSettings(settingsPath, [&](IniDocument& doc) {
    doc.ReplaceSection(section, values);
    return true;
  });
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
