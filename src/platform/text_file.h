#pragma once
// Plain-text files as lists of lines: reading with the encoding chosen by
// the byte-order mark (or guessed when there is none) and writing as UTF-8
// with a byte-order mark and CR LF after every line. All text inside the
// program is UTF-8.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace venmora {

// The code page of a text file that carries no byte-order mark and is not
// UTF-8 (a style file written by hand or by an earlier version).
enum class LegacyCodePage { Windows1252, Cp932 };

// The legacy code page for the user: CP932 for Japanese, Windows-1252
// otherwise. Until SetLegacyCodePage is called it follows the locale
// (LC_ALL, LC_CTYPE, LANG naming a "ja" locale gives CP932).
LegacyCodePage CurrentLegacyCodePage();
void SetLegacyCodePage(LegacyCodePage codePage);

enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Legacy };

// Files larger than this are not loaded (a style or settings file is a few
// kilobytes; anything this large is not one).
inline constexpr std::size_t kMaxTextFileSize = 32u << 20;

bool IsValidUtf8(std::string_view bytes);

// Turns the bytes of a text file into UTF-8. A UTF-8 byte-order mark, or a
// UTF-16 one in either byte order, decides the encoding; without one the
// bytes are taken as UTF-8 when they are valid UTF-8, else in `legacy`.
// Undecodable sequences become U+FFFD; decoding never fails.
std::string DecodeText(std::string_view bytes, LegacyCodePage legacy,
                       TextEncoding* encoding = nullptr);

// The UTF-8 text of UTF-16 code units (no byte-order mark) in one byte
// order; a lone surrogate or an odd last byte becomes U+FFFD.
std::string DecodeUtf16(std::string_view bytes, bool littleEndian);
// Appends a UTF-8 text to `out` as UTF-16 code units in one byte order (no
// byte-order mark); a sequence that is no UTF-8 becomes U+FFFD.
void AppendUtf16(std::string& out, std::string_view utf8, bool littleEndian);

// Decodes each of `lines` (bytes holding no line end) in `legacy`, all in
// one pass of the converter: a file of many short lines costs no more than
// one long one. The result has one text per line, in order.
std::vector<std::string> DecodeLegacyLines(const std::vector<std::string_view>& lines,
                                           LegacyCodePage legacy);

// Turns the bytes of a text file into lines, each decoded on its own: a
// byte-order mark decides the encoding of the whole file as in DecodeText;
// without one (and after a UTF-8 one) every line is taken as UTF-8 when it
// is valid UTF-8, else in `legacy`, so a line in one encoding does not spoil
// the lines in the other. `encoding` is Legacy when any line needed it.
std::vector<std::string> DecodeLines(std::string_view bytes, LegacyCodePage legacy,
                                     TextEncoding* encoding = nullptr);

// The same lines, handed one by one to `visit` without keeping them: a file
// of many lines costs no string per line. Stops, returning false, when
// `visit` returns false.
bool VisitDecodedLines(std::string_view bytes, LegacyCodePage legacy,
                       const std::function<bool(std::string_view)>& visit,
                       TextEncoding* encoding = nullptr);

// Splits text into lines ending at CR, LF or CR LF. A terminator at the very
// end adds no empty line; an empty text gives no line.
std::vector<std::string> SplitLines(std::string_view text);

// The bytes a list of lines is saved as: UTF-8 byte-order mark, then every
// line followed by CR LF.
std::string EncodeLinesUtf8Bom(const std::vector<std::string>& lines);

// Reads a whole file, at most maxSize bytes, never half way through another
// program's write in place of it (ReadSettledFile); false (with a reason in
// `error`) when it cannot be opened or read or is larger.
bool ReadFileBytes(const std::string& path, std::string& bytes,
                   std::size_t maxSize = kMaxTextFileSize,
                   std::string* error = nullptr);

// Loads a text file as lines (see DecodeLines), in the current legacy code
// page where a line needs one.
bool LoadTextFile(const std::string& path, std::vector<std::string>& lines,
                  std::string* error = nullptr,
                  TextEncoding* encoding = nullptr);

// Saves lines as UTF-8 with a byte-order mark and CR LF, replacing the file
// atomically. False (with a reason in `error`) when it cannot be written;
// the old file is then unchanged.
bool SaveTextFile(const std::string& path, const std::vector<std::string>& lines,
                  std::string* error = nullptr);

}  // namespace venmora
