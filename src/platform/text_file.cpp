/*
 * Converts the bytes of text files to UTF-8 text and lines, and lines back to bytes. DecodeText
 * settles on one encoding for the whole content, while VisitDecodedLines, behind DecodeLines and
 * LoadTextFile, falls back to the legacy code page line by line unless a UTF-16 byte order mark is
 * present. Undecodable input becomes a replacement character instead of an error, so a load fails
 * only when the bytes cannot be read. The state shared between calls is the chosen legacy code
 * page, held in an atomic.
 */
#include "platform/text_file.h"

#include "units/utf16_length.h"

#include "platform/atomic_write.h"
#include "platform/file_open.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace venmora {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to U+10FFFF that is no surrogate; the callers here replace lone
// surrogates beforehand. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF are invalid).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const Utf8Char c = DecodeUtf8(s, i);
  // UTF-8 encodes only ASCII in a single byte, so a length of one at a byte of 0x80 or above marks
  // an invalid sequence.
  return c.bytes == 1 && static_cast<unsigned char>(s[i]) >= 0x80 ? 0 : c.bytes;
}

std::string SanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t len = Utf8SequenceLength(s, i);
    if (len == 0) {
      // Each invalid byte gets its own U+FFFD and the scan moves on by just one byte, so a valid
      // character right after it is kept: 41 FF 42 becomes "A", U+FFFD, "B".
      AppendUtf8(out, kReplacement);
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

}  // namespace

std::string DecodeUtf16(std::string_view s, bool littleEndian) {
  std::string out;
  out.reserve(s.size());
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(s[i]);
    const auto b = static_cast<unsigned char>(s[i + 1]);
    return littleEndian ? (a | (b << 8)) : ((a << 8) | b);
  };
  std::size_t i = 0;
  // Both bytes of a unit must be there before unit() reads them; a single byte left over is
  // handled after the loop.
  while (i + 1 < s.size()) {
    const char32_t u = unit(i);
    i += 2;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < s.size()) {
        const char32_t v = unit(i);
        if (v >= 0xDC00 && v <= 0xDFFF) {
          i += 2;
          // Each surrogate carries ten bits of the code point less 0x10000: D83D DE00 gives
          // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
          AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
          continue;
        }
      }
      // Only the high surrogate has been consumed here. The unit after it is decoded in the next
      // round, so D800 0041 gives U+FFFD and then "A".
      AppendUtf8(out, kReplacement);
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  if (i < s.size()) AppendUtf8(out, kReplacement);  // odd last byte
  return out;
}

// Appends to what is already in the output, with neither a byte order mark nor a terminating NUL;
// a caller that needs one adds it.
void AppendUtf16(std::string& out, std::string_view utf8, bool littleEndian) {
  const auto unit = [&](char32_t u) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out.push_back(littleEndian ? lo : hi);
    out.push_back(littleEndian ? hi : lo);
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t len = Utf8SequenceLength(utf8, i);
    if (len == 0) {
      unit(kReplacement);
      ++i;
      continue;
    }
    // A well-formed sequence: its lead byte's payload, then six bits a byte.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = len == 1 ? lead : len == 2 ? (lead & 0x1F) : len == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    if (c < 0x10000) {
      unit(c);
    } else {
      // Taking off 0x10000 leaves at most twenty bits, ten for each surrogate: U+1F600 leaves
      // 0xF600, which splits into 0x3D and 0x200 and so gives D83D DE00.
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
}

namespace {

// Legacy code pages go through iconv. A byte sequence the code page does
// not define becomes U+FFFD, except that the five bytes Windows-1252 leaves
// unused become the C1 controls of the same value, so that no byte of such
// a file is lost.
std::string DecodeLegacy(std::string_view s, LegacyCodePage cp) {
  const char* name = cp == LegacyCodePage::Cp932 ? "CP932" : "WINDOWS-1252";
  std::string out;
  out.reserve(s.size() * 2);
  iconv_t cd = ::iconv_open("UTF-8", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // No converter installed: keep ASCII, mark the rest as undecodable
    // (Windows-1252 falls back to Latin-1, which it nearly is).
    for (unsigned char c : s) {
      if (c < 0x80) out.push_back(static_cast<char>(c));
      else AppendUtf8(out, cp == LegacyCodePage::Windows1252 ? c : kReplacement);
    }
    return out;
  }
  char* in = const_cast<char*>(s.data());
  std::size_t inLeft = s.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* o = buffer;
    std::size_t oLeft = sizeof buffer;
    const std::size_t r = ::iconv(cd, &in, &inLeft, &o, &oLeft);
    // Appended before the result is looked at, because iconv may have converted many characters
    // ahead of the one it stopped at.
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    if (r == static_cast<std::size_t>(-1)) {
      // The buffer is merely full. iconv has already moved the input pointer and count past what
      // it converted, so the next round goes on from there.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a cut-off sequence at the end): skip one byte.
      const auto c = static_cast<unsigned char>(*in);
      AppendUtf8(out, cp == LegacyCodePage::Windows1252 && c >= 0x80 && c < 0xA0
                          ? static_cast<char32_t>(c)
                          : kReplacement);
      ++in;
      --inLeft;
      ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  ::iconv_close(cd);
  return out;
}

// The first variable that is not empty decides alone: LC_ALL=C gives Windows-1252 even when LANG
// is ja_JP. The characters are tested in order, so a shorter value ends the test at its NUL.
LegacyCodePage LocaleCodePage() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      return (v[0] == 'j' && v[1] == 'a' && (v[2] == '\0' || v[2] == '_' || v[2] == '.'))
                 ? LegacyCodePage::Cp932
                 : LegacyCodePage::Windows1252;
    }
  }
  return LegacyCodePage::Windows1252;
}

// -1: not yet chosen, else the LegacyCodePage value.
std::atomic<int> g_codePage{-1};

}  // namespace

// Until a code page has been set, the environment is consulted on each call and the answer is not
// stored.
LegacyCodePage CurrentLegacyCodePage() {
  const int v = g_codePage.load();
  if (v >= 0) return static_cast<LegacyCodePage>(v);
  return LocaleCodePage();
}

void SetLegacyCodePage(LegacyCodePage codePage) {
  g_codePage.store(static_cast<int>(codePage));
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t len = Utf8SequenceLength(bytes, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// The byte order marks are tested first because the UTF-8 one is itself valid UTF-8 and would
// otherwise stay in the text as a character. Without a mark, a single invalid byte sends the whole
// content through the legacy code page, valid UTF-8 parts included.
std::string DecodeText(std::string_view bytes, LegacyCodePage legacy,
                       TextEncoding* encoding) {
  TextEncoding enc;
  std::string text;
  if (bytes.substr(0, 3) == kUtf8Bom) {
    enc = TextEncoding::Utf8Bom;
    text = SanitizeUtf8(bytes.substr(3));
  } else if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    enc = TextEncoding::Utf16LE;
    text = DecodeUtf16(bytes.substr(2), true);
  } else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    enc = TextEncoding::Utf16BE;
    text = DecodeUtf16(bytes.substr(2), false);
  } else if (IsValidUtf8(bytes)) {
    enc = TextEncoding::Utf8;
    text.assign(bytes);
  } else {
    enc = TextEncoding::Legacy;
    text = DecodeLegacy(bytes, legacy);
  }
  if (encoding) *encoding = enc;
  return text;
}

std::vector<std::string> DecodeLegacyLines(const std::vector<std::string_view>& lines,
                                           LegacyCodePage legacy) {
  // No line holds a LF, and both code pages map LF to itself and never make
  // one out of other bytes: joined by LF, the lines decode in one call and
  // split back apart.
  std::string joined;
  std::size_t size = 0;
  for (const auto l : lines) size += l.size() + 1;
  joined.reserve(size);
  for (const auto l : lines) {
    joined.append(l);
    joined.push_back('\n');
  }
  const std::string text = DecodeLegacy(joined, legacy);
  std::vector<std::string> out;
  out.reserve(lines.size());
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Every line was given its own LF when joined, empty ones too, so the n-th LF ends the n-th
    // line.
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    out.emplace_back(text, start, end - start);
    start = end + 1;
  }
  if (out.size() != lines.size()) {  // cannot happen; decode one by one then
    out.clear();
    for (const auto l : lines) out.push_back(DecodeLegacy(l, legacy));
  }
  return out;
}

// Stops and returns false as soon as the visitor returns false. The views it is given may point
// into a local buffer, so a visitor that keeps a line must copy it. The encoding is set before the
// first line is visited.
bool VisitDecodedLines(std::string_view bytes, LegacyCodePage legacy,
                       const std::function<bool(std::string_view)>& visit,
                       TextEncoding* encoding) {
  // CR, LF and CR LF each end one line, and an ending at the very end of the text opens no further
  // line: "a\r\n\nb" gives "a", "" and "b".
  const auto eachLine = [](std::string_view text, const auto& f) {
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        if (!f(text.substr(start, i - start))) return false;
        ++i;
        if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
        start = i;
      } else {
        ++i;
      }
    }
    return start >= text.size() || f(text.substr(start));
  };
  const bool utf8Bom = bytes.substr(0, 3) == kUtf8Bom;
  if (!utf8Bom && bytes.size() >= 2 &&
      ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    // UTF-16 has to be decoded before it is split, since a byte of 0x0A may be half of another
    // character: U+010A is stored as 0A 01 in little-endian order.
    const std::string text = DecodeText(bytes, legacy, encoding);
    return eachLine(text, visit);
  }
  if (utf8Bom) bytes.remove_prefix(3);
  // The lines that are no UTF-8 are decoded together, joined by LF, into
  // one text taken apart again in step with the lines: no string per line.
  std::string joined;
  eachLine(bytes, [&](std::string_view line) {
    if (!IsValidUtf8(line)) {
      joined.append(line);
      joined.push_back('\n');
    }
    return true;
  });
  // The joined text is empty only if no line failed the check, as each failing line adds at least
  // its LF. One such line makes the result Legacy, even after a UTF-8 byte order mark.
  if (encoding) {
    *encoding = !joined.empty() ? TextEncoding::Legacy
                : utf8Bom       ? TextEncoding::Utf8Bom
                                : TextEncoding::Utf8;
  }
  const std::string decoded = joined.empty() ? std::string() : DecodeLegacy(joined, legacy);
  // The joined bytes are no longer needed once decoded; their memory is given back before the
  // visits begin.
  joined.clear();
  joined.shrink_to_fit();
  std::size_t next = 0;
  return eachLine(bytes, [&](std::string_view line) {
    // This must be the same test as in the first pass. It keeps the place in the decoded text in
    // step with the lines: a valid line takes nothing from it, and any other takes the next piece.
    if (IsValidUtf8(line)) return visit(line);
    std::size_t end = decoded.find('\n', next);
    if (end == std::string::npos) end = decoded.size();
    const std::string_view text = std::string_view(decoded).substr(next, end - next);
    next = end + 1;
    return visit(text);
  });
}

std::vector<std::string> DecodeLines(std::string_view bytes, LegacyCodePage legacy,
                                     TextEncoding* encoding) {
  std::vector<std::string> lines;
  VisitDecodedLines(
      bytes, legacy,
      [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
      },
      encoding);
  return lines;
}

// Splitting by byte cannot cut a character in UTF-8 text, where CR and LF never occur inside a
// longer sequence. Empty text gives no lines, and "a\n" gives one.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      ++i;
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// The last line gets its CR LF too, so an empty last line survives being read back. The lines "a"
// and "bc" take 3 + 3 + 4 = 10 bytes; no lines at all give just the byte order mark.
std::string EncodeLinesUtf8Bom(const std::vector<std::string>& lines) {
  std::size_t size = kUtf8Bom.size();
  for (const auto& l : lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  out.append(kUtf8Bom);
  for (const auto& l : lines) {
    out.append(l);
    out.append("\r\n");
  }
  return out;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::size_t maxSize,
                   std::string* error) {
  return ReadSettledFile(path, bytes, maxSize, error);
}

bool LoadTextFile(const std::string& path, std::vector<std::string>& lines,
                  std::string* error, TextEncoding* encoding) {
  std::string bytes;
  // On failure the caller's lines and encoding stay as they were.
  if (!ReadFileBytes(path, bytes, kMaxTextFileSize, error)) return false;
  lines = DecodeLines(bytes, CurrentLegacyCodePage(), encoding);
  return true;
}

// The encoding a file was loaded in is not kept: a legacy or UTF-16 file that is loaded and saved
// becomes UTF-8 with a byte order mark and CR LF line ends.
bool SaveTextFile(const std::string& path, const std::vector<std::string>& lines,
                  std::string* error) {
  return WriteFileAtomically(path, EncodeLinesUtf8Bom(lines), error);
}

}  // namespace venmora
