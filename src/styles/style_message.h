#pragma once
// Messages of the style-list functions, handed back to the caller to show
// (nothing here shows anything). A message names its string-table entries by
// number; the caller supplies the texts of the current language.

#include <functional>
#include <string>

namespace venmora {

struct StyleMessage {
  // The entry of the text: 1100 or 1105 alone; 1110 or 1112 followed by
  // `arg` and then entry `id2` (1111, 1113); 1149 with "%s" replaced by
  // `arg`. 0 when `text` already holds the whole text (a field that cannot
  // be read, in the wording of the program's conversion errors).
  int id = 0;
  int id2 = 0;
  std::string arg;
  std::string text;
  int caption = 1094;  // "Venmora - Error"

  bool operator==(const StyleMessage&) const = default;
};

// String-table numbers used here.
inline constexpr int kMsgErrorCaption = 1094;
inline constexpr int kMsgDuctRowIllegitimate = 1100;
inline constexpr int kMsgDiffuserRowIllegitimate = 1105;
inline constexpr int kMsgNeedFiles = 1110;        // "need files-["
inline constexpr int kMsgNotFoundCannotStart = 1111;  // "] are not found." + line break + "Can not start."
inline constexpr int kMsgFilesPrefix = 1112;      // "Files["
inline constexpr int kMsgUnableToSave = 1113;     // "] ...Unable to save."
inline constexpr int kMsgUnableToOpen = 1149;     // "Unable to open "%s" for reading."
// A style list that stops at an empty field with styles after it ("%s":
// the list's section or file); saving then would drop those styles.
inline constexpr int kMsgStyleListCutShort = 1320;
// A style list of the settings file too large to be read ("%s": its name).
inline constexpr int kMsgStyleListTooLarge = 1321;
// A file larger than the program reads (kMaxTextFileSize; "%s": its path).
inline constexpr int kMsgFileTooLarge = 1357;
// A style list that stops at a record that cannot be read ("%s": the list's
// section or file); shown after the record's own error text.
inline constexpr int kMsgStyleListUnreadable = 1322;

StyleMessage MakeMessage(int id);
StyleMessage MakeMessage(int id, std::string arg, int id2 = 0);
StyleMessage MakeTextMessage(std::string text);

// The message's text, built with `lookup` (string-table number -> text).
std::string MessageText(const StyleMessage& message,
                        const std::function<std::string(int)>& lookup);

}  // namespace venmora
