#pragma once
// Style lists in their two homes: a section of the settings file (one record
// per key "0", "1", ... in list order) and a style file (a comment header,
// then one record per line; written as UTF-8 with a byte-order mark and CR LF
// after every line). Nothing here shows a message: messages are handed back.

#include "styles/style_message.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace venmora {

class IniDocument;

// 0 when the path is empty or the file cannot be opened for reading, -1 when
// it holds a byte of value 0 to 8 (so every UTF-16 file of ordinary text),
// 1 otherwise (also for an empty file).
int CheckTextFile(const std::string& path);

// Appends the fields of every non-empty value of `section` of the settings
// file's content `settings`, in file order, split by the comma-text rule.
// True when `fields` then holds at least one entry (entries that were there
// before count). A section of more than kMaxStyleListFields fields is not
// taken: `fields` is left as it was and message kMsgStyleListTooLarge with
// the section's name is appended to `messages`.
bool LoadConfigListFromSection(const IniDocument& settings, std::string_view section,
                               std::vector<std::string>& fields,
                               std::vector<StyleMessage>* messages = nullptr);

// Appends the fields of every line of a style file that is neither empty nor
// starts with ";". A file larger than a text file can be gives false,
// `fields` as it was, and message kMsgFileTooLarge with the path, appended
// to `messages`, before any of its bytes is read. Otherwise false at once,
// without a message, unless CheckTextFile gives 1; and a file that passes
// that test but cannot be loaded (a read error, more than
// kMaxStyleListFields fields) gives false and the same message. True when
// `fields` then holds an entry.
bool LoadConfigListFromFile(const std::string& path, std::vector<std::string>& fields,
                            std::vector<StyleMessage>& messages);

// Both of the above behind one call: `name` is a section of `settings` when
// `fromSettings`, else the path of a style file.
bool LoadConfigList(const std::string& name, std::vector<std::string>& fields,
                    bool fromSettings, const IniDocument& settings,
                    std::vector<StyleMessage>& messages);

// Stores the lines of a list that are neither empty nor start with ";" as
// keys "0", "1", ... of `section`, replacing the section whole in one change
// of the settings file (settings_store.h). False when the file cannot be
// written, which the store tells; the section then keeps what it held (it
// is never left erased or half written).
bool SaveConfigListToSection(const std::string& settingsPath, std::string_view section,
                             const std::vector<std::string>& lines);

struct SaveFileResult {
  bool ok = false;
  // The folder of the file, with its final "/": the new last style-file
  // folder, also when the write failed.
  std::string folder;
  // Message 1112 + path + 1113 when the file could not be written.
  std::optional<StyleMessage> message;
};

// Writes all lines, comments included, as the style file `path`, replacing
// any file there atomically (a failed write leaves the old file whole).
SaveFileResult SaveConfigListToFile(const std::string& path,
                                    const std::vector<std::string>& lines);

// The folder part of a path, with its final "/" ("" when it has none).
std::string FolderOfPath(const std::string& path);

}  // namespace venmora
