#include "platform/registry.h"

#include "platform/file_open.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace venmora {

namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
// A value line (with its continuations) longer than this is not a setting
// of ours: it is skipped rather than held in memory.
constexpr std::size_t kMaxLogicalLine = 8u << 20;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// "Software\\\Brivane\Venmora" -> "software\brivane\venmora": empty parts
// dropped, ASCII letters folded, so that paths compare as plain text.
std::string NormalizePath(std::string_view path) {
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = std::min(path.find('\\', i), path.size());
    if (end > i) {
      if (!out.empty()) out += '\\';
      for (std::size_t k = i; k < end; ++k) out += LowerAscii(path[k]);
    }
    i = end + 1;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUnit(std::string& utf16, std::uint32_t unit) {
  utf16 += static_cast<char>(unit & 0xFF);
  utf16 += static_cast<char>((unit >> 8) & 0xFF);
}

// Decodes one UTF-8 sequence at s[i]; false for an invalid one.
bool DecodeUtf8(std::string_view s, std::size_t& i, std::uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len;
  if (b0 < 0x80) { cp = b0; len = 1; }
  else if (b0 >= 0xC2 && b0 <= 0xDF) { cp = b0 & 0x1F; len = 2; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { cp = b0 & 0x0F; len = 3; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { cp = b0 & 0x07; len = 4; }
  else return false;
  if (i + static_cast<std::size_t>(len) > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
      (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) {
    return false;
  }
  i += static_cast<std::size_t>(len);
  return true;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads a quoted text from s[i] (just after its opening quote) up to the
// unescaped `close`, as UTF-16 LE units. False for a text that does not
// end on the line or holds bytes that are no UTF-8.
bool ParseEscaped(std::string_view s, std::size_t& i, char close, std::string& utf16) {
  while (i < s.size()) {
    // A run of plain ASCII, the bulk of every file, goes over as it is.
    std::size_t end = i;
    while (end < s.size()) {
      const auto b = static_cast<unsigned char>(s[end]);
      if (b == 0 || b >= 0x80 || b == '\\' || b == static_cast<unsigned char>(close)) break;
      ++end;
    }
    if (end > i) {
      const std::size_t at = utf16.size();
      utf16.resize(at + 2 * (end - i));
      for (char* out = utf16.data() + at; i < end; ++i) {
        *out++ = s[i];
        *out++ = 0;
      }
      continue;
    }
    const char c = s[i];
    if (c == close) {
      ++i;
      return true;
    }
    if (c == '\0') return false;
    if (c != '\\') {
      std::uint32_t cp;
      if (!DecodeUtf8(s, i, cp)) return false;
      if (cp >= 0x10000) {
        cp -= 0x10000;
        AppendUnit(utf16, 0xD800 | (cp >> 10));
        AppendUnit(utf16, 0xDC00 | (cp & 0x3FF));
      } else {
        AppendUnit(utf16, cp);
      }
      continue;
    }
    if (++i >= s.size()) return false;
    const char e = s[i++];
    std::uint32_t unit;
    switch (e) {
      case 'a': unit = 7; break;
      case 'b': unit = 8; break;
      case 'e': unit = 27; break;
      case 'f': unit = 12; break;
      case 'n': unit = 10; break;
      case 'r': unit = 13; break;
      case 't': unit = 9; break;
      case 'v': unit = 11; break;
      case 'x': {
        unit = 0;
        int n = 0;
        while (n < 4 && i < s.size() && HexDigit(s[i]) >= 0) {
          unit = unit * 16 + static_cast<std::uint32_t>(HexDigit(s[i++]));
          ++n;
        }
        if (n == 0) unit = 'x';
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          unit = static_cast<std::uint32_t>(e - '0');
          for (int n = 1; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n) {
            unit = unit * 8 + static_cast<std::uint32_t>(s[i++] - '0');
          }
        } else {
          // Any other escaped character stands for itself ("\\", "\"", "\]").
          i -= 1;
          std::uint32_t cp;
          if (!DecodeUtf8(s, i, cp)) return false;
          if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(utf16, 0xD800 | (cp >> 10));
            AppendUnit(utf16, 0xDC00 | (cp & 0x3FF));
            continue;
          }
          unit = cp;
        }
    }
    AppendUnit(utf16, unit);
  }
  return false;
}

void AppendUtf16AsUtf8(std::string& out, std::string_view utf16, bool stopAtNul) {
  const std::size_t units = utf16.size() / 2;
  auto at = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(utf16[2 * k])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(utf16[2 * k + 1])) << 8);
  };
  out.reserve(out.size() + units);
  for (std::size_t k = 0; k < units; ++k) {
    std::uint32_t u = at(k);
    if (u == 0 && stopAtNul) break;
    if (u < 0x80) {
      out += static_cast<char>(u);
      continue;
    }
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units && at(k + 1) >= 0xDC00 && at(k + 1) <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (at(k + 1) - 0xDC00);
      ++k;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;  // a lone half of a pair has no UTF-8 form
    }
    AppendUtf8(out, u);
  }
}

std::string Utf16ToUtf8(std::string_view utf16, bool stopAtNul) {
  std::string out;
  AppendUtf16AsUtf8(out, utf16, stopAtNul);
  return out;
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "ab" of "hex(ab):" or "str(ab):"; false unless 1 to 8 hex digits.
bool ParseTypeNumber(std::string_view s, std::size_t& i, std::uint32_t& type) {
  if (i >= s.size() || s[i] != '(') return false;
  ++i;
  type = 0;
  int n = 0;
  while (i < s.size() && HexDigit(s[i]) >= 0) {
    if (++n > 8) return false;
    type = type * 16 + static_cast<std::uint32_t>(HexDigit(s[i++]));
  }
  if (n == 0 || i + 1 >= s.size() || s[i] != ')' || s[i + 1] != ':') return false;
  i += 2;
  return true;
}

// Hex bytes "01,02, 0a" with blanks and continuation marks already joined.
bool ParseHexBytes(std::string_view s, std::string& bytes) {
  std::size_t i = 0;
  auto skipBlanks = [&] { while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i; };
  skipBlanks();
  if (i == s.size()) return true;
  for (;;) {
    skipBlanks();
    if (i >= s.size()) return false;
    const int hi = HexDigit(s[i]);
    const int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi * 16 + lo);
    i += 2;
    skipBlanks();
    if (i == s.size()) return true;
    if (s[i] != ',') return false;
    ++i;
    skipBlanks();
    if (i == s.size()) return true;  // a trailing comma, as before a continuation
  }
}

enum class LineKind { Complete, NeedsMore, Bad, Unwanted };

// One value line as parsed, before it is stored. Kept from line to line,
// so that its texts keep their room.
struct ParsedValue {
  std::string name;
  std::uint32_t type = 0;
  std::string data;
  std::string name16;  // the name as read, in UTF-16
};

// Parses one value line of `key`. NeedsMore: a hex value whose line ends in
// "\", carried on by the lines after it; `value` then has its name and type,
// and `hexText` the hex text of this line without that "\". Unwanted: a
// value that `keep` (when given) does not take; its data is not read.
LineKind ParseValueLine(std::string_view line, ParsedValue& value, std::string& hexText,
                        std::uint32_t key, const RegistryKeys::ValueFilter& keep) {
  std::size_t i = 0;
  value.name.clear();
  value.type = 0;
  value.data.clear();
  if (line[0] == '@') {
    i = 1;
  } else {
    // A name of plain ASCII without escapes, as most are, is taken as it
    // stands; any other goes through UTF-16 as its data would.
    std::size_t end = 1;
    while (end < line.size()) {
      const auto b = static_cast<unsigned char>(line[end]);
      if (b == '"' || b == '\\' || b == 0 || b >= 0x80) break;
      ++end;
    }
    if (end < line.size() && line[end] == '"') {
      value.name.assign(line.substr(1, end - 1));
      i = end + 1;
    } else {
      value.name16.clear();
      i = 1;
      if (!ParseEscaped(line, i, '"', value.name16)) return LineKind::Bad;
      AppendUtf16AsUtf8(value.name, value.name16, false);
    }
  }
  if (keep && !keep(key, value.name)) return LineKind::Unwanted;
  const std::string_view rest0 = TrimLeft(line.substr(i));
  if (rest0.empty() || rest0[0] != '=') return LineKind::Bad;
  const std::string_view data = TrimLeft(rest0.substr(1));

  auto parseText = [&](std::string_view from, std::uint32_t type) {
    std::size_t k = 1;
    if (from.empty() || from[0] != '"' || !ParseEscaped(from, k, '"', value.data)) return LineKind::Bad;
    if (!TrimRight(from.substr(k)).empty()) return LineKind::Bad;
    AppendUnit(value.data, 0);
    value.type = type;
    return LineKind::Complete;
  };

  if (!data.empty() && data[0] == '"') return parseText(data, static_cast<std::uint32_t>(RegType::String));
  if (data.starts_with("str")) {
    std::size_t k = 3;
    std::uint32_t type;
    if (!ParseTypeNumber(data, k, type)) return LineKind::Bad;
    return parseText(data.substr(k), type);
  }
  if (data.starts_with("dword:")) {
    const std::string_view digits = TrimRight(data.substr(6));
    if (digits.empty() || digits.size() > 8) return LineKind::Bad;
    std::uint32_t v = 0;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return LineKind::Bad;
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    value.type = static_cast<std::uint32_t>(RegType::Dword);
    for (int b = 0; b < 4; ++b) value.data += static_cast<char>((v >> (8 * b)) & 0xFF);
    return LineKind::Complete;
  }
  if (data.starts_with("hex")) {
    std::size_t k = 3;
    std::uint32_t type = static_cast<std::uint32_t>(RegType::Binary);
    if (k < data.size() && data[k] == '(') {
      if (!ParseTypeNumber(data, k, type)) return LineKind::Bad;
    } else if (k < data.size() && data[k] == ':') {
      ++k;
    } else {
      return LineKind::Bad;
    }
    value.type = type;
    const std::string_view bytes = TrimRight(data.substr(k));
    if (!bytes.empty() && bytes.back() == '\\') {
      hexText.assign(bytes.substr(0, bytes.size() - 1));
      return LineKind::NeedsMore;
    }
    if (!ParseHexBytes(bytes, value.data)) return LineKind::Bad;
    return LineKind::Complete;
  }
  return LineKind::Bad;
}

// Reads a file line by line without holding it whole; a line longer than
// the limit comes back marked so and cut short.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  // False at the end of the file or on a read error (`failed`).
  bool Next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
      if (pos_ == len_) {
        if (eof_) return any;
        if (!Fill()) return any;
        if (pos_ == len_) return any;
      }
      any = true;
      const char* start = buf_ + pos_;
      const char* nl = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
      const std::size_t n = nl ? static_cast<std::size_t>(nl - start) : len_ - pos_;
      if (!tooLong) {
        if (line.size() + n > kMaxLogicalLine) {
          tooLong = true;
          line.clear();
        } else {
          line.append(start, n);
        }
      }
      pos_ += n;
      if (nl) {
        ++pos_;
        return true;
      }
    }
  }
  bool failed() const { return failed_; }

 private:
  bool Fill() {
    pos_ = len_ = 0;
    for (;;) {
      const ssize_t got = ::read(fd_, buf_, sizeof buf_);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failed_ = eof_ = true;
        return false;
      }
      if (got == 0) {
        eof_ = true;
        return false;
      }
      len_ = static_cast<std::size_t>(got);
      total_ += len_;
      if (total_ > kMaxUserRegBytes) {
        // The file grew past the limit while being read.
        failed_ = eof_ = true;
        return false;
      }
      return true;
    }
  }

  int fd_;
  char buf_[64 * 1024];
  std::size_t pos_ = 0, len_ = 0, total_ = 0;
  bool eof_ = false, failed_ = false;
};

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// FNV-1a over the key's number and the name's bytes with ASCII letters
// folded, as names compare, mixed so that names that differ in their last
// digit ("v1", "v2", ...) spread over the whole table, folded to 32 bits.
std::uint32_t NameHash(std::uint32_t key, std::string_view name) {
  std::uint64_t h = 14695981039346656037ull ^ key;
  h *= 1099511628211ull;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(LowerAscii(c));
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Which of the keys asked for a key header names, seen through its path as
// keys compare (parts lower-cased, empty parts left out).
class HeaderMatcher {
 public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  explicit HeaderMatcher(const std::vector<std::string>& targets)
      : targets_(targets), alive_(targets.size()), exists_(targets.size(), 0) {
    // The hive's root always exists.
    for (std::size_t k = 0; k < targets_.size(); ++k) exists_[k] = targets_[k].empty();
  }

  // The key that the header line `text` (starting with "[") names, or
  // kNone; marks the keys it names or is a subkey of as existing.
  std::uint32_t Match(std::string_view text) {
    switch (MatchPlain(text)) {
      case Plain::Irrelevant: return kNone;
      case Plain::Matched: return matched_;
      case Plain::NotPlain: break;
    }
    std::size_t i = 1;
    path16_.clear();
    if (!ParseEscaped(text, i, ']', path16_)) return kNone;
    return Settle(NormalizePath(Utf16ToUtf8(path16_, false)));
  }

  const std::vector<char>& exists() const { return exists_; }

 private:
  enum class Plain { Irrelevant, Matched, NotPlain };

  // Most headers are plain ASCII with "\\" between their parts, and most
  // name keys of other programs: their path is built as far as it can still
  // lead to a key asked for, character by character against the targets,
  // without decoding anything.
  Plain MatchPlain(std::string_view text) {
    path_.clear();
    for (std::size_t k = 0; k < targets_.size(); ++k) alive_[k] = 1;
    bool separator = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (b == ']') {
        matched_ = Settle(path_);
        return Plain::Matched;
      }
      if (b == 0 || b >= 0x80) return Plain::NotPlain;
      if (b == '\\') {
        if (i + 1 >= text.size() || text[i + 1] != '\\') return Plain::NotPlain;
        ++i;
        separator = !path_.empty();
        continue;
      }
      if (separator && !Append('\\')) return Plain::Irrelevant;
      separator = false;
      if (!Append(LowerAscii(static_cast<char>(b)))) return Plain::Irrelevant;
    }
    return Plain::Irrelevant;  // no "]": not a header that can be read
  }

  // Adds one character to the path; false when it can no longer name a key
  // asked for nor one of their subkeys.
  bool Append(char c) {
    const std::size_t n = path_.size();
    path_ += c;
    bool any = false;
    for (std::size_t k = 0; k < targets_.size(); ++k) {
      if (!alive_[k]) continue;
      const std::string& t = targets_[k];
      if (n < t.size()) {
        alive_[k] = t[n] == c;
      } else if (n == t.size()) {
        alive_[k] = c == '\\' || t.empty();  // a subkey from here on
      }
      any = any || alive_[k];
    }
    return any;
  }

  std::uint32_t Settle(const std::string& path) {
    std::uint32_t named = kNone;
    for (std::size_t k = 0; k < targets_.size(); ++k) {
      const std::string& t = targets_[k];
      if (path == t) {
        exists_[k] = 1;
        if (named == kNone) named = static_cast<std::uint32_t>(k);
      } else if (path.size() > t.size() && path.compare(0, t.size(), t) == 0 &&
                 (t.empty() || path[t.size()] == '\\')) {
        exists_[k] = 1;  // a subkey: the key itself exists
      }
    }
    return named;
  }

  const std::vector<std::string>& targets_;
  std::vector<char> alive_;
  std::vector<char> exists_;
  std::string path_, path16_;
  std::uint32_t matched_ = kNone;
};

}  // namespace

void RegistryValues::Reserve(std::size_t fileBytes) {
  // The shortest line that adds a value of a new name, "\"a\"=\"\"" and its
  // line end, is seven bytes; a line adds at most twice its length to the
  // text (texts become UTF-16). Reserved memory that is not filled costs
  // address space only, and nothing is ever moved while the key is read.
  records_.reserve(fileBytes / 7 + 1);
  text_.reserve(2 * fileBytes + 64);
}

// A slot holds the hash of key and name in its upper half and the record's
// index + 1 in its lower half: a probe and a growth of the table look at
// other records only when the hashes are equal.
std::size_t RegistryValues::Slot(std::uint32_t key, std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint64_t slot = slots_[i];
    if (slot == 0) return i;
    if (static_cast<std::uint32_t>(slot >> 32) != hash) continue;
    const Record& r = records_[static_cast<std::uint32_t>(slot) - 1];
    if (r.key == key && SameName(std::string_view(text_).substr(r.nameOff, r.nameLen), name)) return i;
  }
}

void RegistryValues::Grow() {
  // At most three quarters full: a probe stays short.
  LargeVector<std::uint64_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t i = static_cast<std::uint32_t>(slot >> 32) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void RegistryValues::Store(std::uint32_t key, std::string_view name, std::uint32_t type,
                           std::string_view data) {
  // Offsets are 32-bit: a file under the size limit never comes near them.
  if (text_.size() + name.size() + data.size() > std::numeric_limits<std::uint32_t>::max()) return;
  if ((records_.size() + 1) * 4 > slots_.size() * 3) Grow();
  const std::uint32_t hash = NameHash(key, name);
  const std::size_t slot = Slot(key, name, hash);
  const auto dataOff = static_cast<std::uint32_t>(text_.size());
  text_.append(data);
  if (slots_[slot] != 0) {
    // The last line of a name wins, as on loading; the name keeps the
    // spelling of its first line.
    Record& r = records_[static_cast<std::uint32_t>(slots_[slot]) - 1];
    r.type = type;
    r.dataOff = dataOff;
    r.dataLen = static_cast<std::uint32_t>(data.size());
    return;
  }
  const auto nameOff = static_cast<std::uint32_t>(text_.size());
  text_.append(name);
  records_.push_back({nameOff, static_cast<std::uint32_t>(name.size()), dataOff,
                      static_cast<std::uint32_t>(data.size()), type, key});
  slots_[slot] = (std::uint64_t{hash} << 32) | records_.size();
}

std::optional<RegistryValues::Value> RegistryValues::Find(std::uint32_t key, std::string_view name) const {
  if (slots_.empty()) return std::nullopt;
  const std::uint64_t slot = slots_[Slot(key, name, NameHash(key, name))];
  if (slot == 0) return std::nullopt;
  const Record& r = records_[static_cast<std::uint32_t>(slot) - 1];
  const std::string_view text(text_);
  return Value{text.substr(r.nameOff, r.nameLen), r.type, text.substr(r.dataOff, r.dataLen)};
}

void RegistryValues::Clear() {
  text_ = LargeString();
  records_ = LargeVector<Record>();
  slots_ = LargeVector<std::uint64_t>();
}

std::string CurrentUserRegistryFile() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix && *prefix) {
    std::string p(prefix);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p + "/user.reg";
  }
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.wine/user.reg";
  return std::string();
}

RegistryKeys RegistryKeys::Load(const std::string& file, const std::vector<std::string>& paths,
                                const ValueFilter& keep) {
  RegistryKeys keys;
  for (const std::string& path : paths) keys.paths_.push_back(NormalizePath(path));
  keys.exists_.assign(paths.size(), 0);
  if (file.empty()) return keys;
  // Only a regular file is opened (a device named user.reg is not even
  // opened), without waiting for a FIFO put in its place and never as the
  // program's terminal.
  Fd fd(OpenRegularFileForReading(file));
  if (fd.get() < 0) return keys;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || static_cast<unsigned long long>(st.st_size) > kMaxUserRegBytes) {
    return keys;
  }

  LineReader reader(fd.get());
  std::string line;
  bool tooLong = false;
  if (!reader.Next(line, tooLong) || tooLong) return keys;
  std::string_view first = TrimRight(line);
  if (first.starts_with("\xEF\xBB\xBF")) first.remove_prefix(3);
  if (first != kHeader) return keys;

  HeaderMatcher matcher(keys.paths_);
  std::uint32_t current = HeaderMatcher::kNone;  // the key whose values follow
  RegistryValues values;
  values.Reserve(static_cast<std::size_t>(st.st_size));
  // A hex value whose line ended with "\": its name and type, and its hex
  // text so far, to which each continuation line only adds its own.
  bool pending = false;
  ParsedValue value;
  std::string hexText;
  while (reader.Next(line, tooLong)) {
    if (tooLong) {
      pending = false;
      continue;
    }
    std::string_view text = TrimRight(TrimLeft(line));
    if (pending && !text.empty() && (text[0] == '[' || text[0] == '"' || text[0] == '@')) {
      pending = false;  // a cut-off value: this line is a line of its own
    }
    if (pending) {
      // The previous line ended with "\": this one carries on its hex bytes.
      if (hexText.size() + text.size() > kMaxLogicalLine) {
        pending = false;
        continue;
      }
      if (!text.empty() && text.back() == '\\') {
        hexText.append(text.substr(0, text.size() - 1));
        continue;
      }
      hexText.append(text);
      pending = false;
      if (ParseHexBytes(TrimRight(hexText), value.data)) values.Store(current, value.name, value.type, value.data);
      continue;
    }
    if (text.empty()) continue;
    if (text[0] == '[') {
      current = matcher.Match(text);
      continue;
    }
    if (current == HeaderMatcher::kNone || (text[0] != '"' && text[0] != '@')) continue;
    const LineKind kind = ParseValueLine(text, value, hexText, current, keep);
    if (kind == LineKind::NeedsMore) {
      pending = true;
    } else if (kind == LineKind::Complete) {
      values.Store(current, value.name, value.type, value.data);
    }
  }
  if (reader.failed()) return keys;
  keys.exists_ = matcher.exists();
  keys.values_ = std::move(values);
  return keys;
}

std::optional<std::uint32_t> RegistryKeys::Find(std::string_view path) const {
  const std::string normal = NormalizePath(path);
  for (std::size_t k = 0; k < paths_.size(); ++k) {
    if (paths_[k] == normal) {
      if (!exists_[k]) return std::nullopt;
      return static_cast<std::uint32_t>(k);
    }
  }
  return std::nullopt;
}

RegistryKey::RegistryKey() : file_(CurrentUserRegistryFile()) {}

RegistryKey::RegistryKey(std::string hiveFile) : file_(std::move(hiveFile)) {}

RegistryKey::RegistryKey(std::shared_ptr<const RegistryKeys> keys) : given_(true), keys_(std::move(keys)) {}

bool RegistryKey::OpenKeyReadOnly(std::string_view path) {
  CloseKey();
  if (!given_) keys_ = std::make_shared<const RegistryKeys>(RegistryKeys::Load(file_, {std::string(path)}));
  const auto key = keys_ ? keys_->Find(path) : std::nullopt;
  if (!key) {
    if (!given_) keys_.reset();
    return false;
  }
  key_ = *key;
  open_ = true;
  return true;
}

void RegistryKey::CloseKey() {
  open_ = false;
  if (!given_) keys_.reset();
}

std::optional<RegistryValues::Value> RegistryKey::Find(std::string_view name) const {
  if (!open_) return std::nullopt;
  return keys_->values().Find(key_, name);
}

bool RegistryKey::ValueExists(std::string_view name) const { return Find(name).has_value(); }

RegType RegistryKey::GetDataType(std::string_view name) const {
  const auto v = Find(name);
  if (!v) throw RegistryError("Invalid data type for '" + std::string(name) + "'");
  return static_cast<RegType>(v->type);
}

int RegistryKey::ReadInteger(std::string_view name) const {
  const auto v = Find(name);
  if (!v || v->type != static_cast<std::uint32_t>(RegType::Dword) || v->data.size() != 4) {
    throw RegistryError("Invalid data type for '" + std::string(name) + "'");
  }
  std::uint32_t u = 0;
  for (int b = 3; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(v->data[static_cast<std::size_t>(b)]);
  return static_cast<int>(u);
}

bool RegistryKey::ReadBool(std::string_view name) const { return ReadInteger(name) != 0; }

std::string RegistryKey::ReadString(std::string_view name) const {
  const auto v = Find(name);
  if (!v || v->data.empty()) return std::string();
  if (v->type != static_cast<std::uint32_t>(RegType::String) &&
      v->type != static_cast<std::uint32_t>(RegType::ExpandString)) {
    throw RegistryError("Invalid data type for '" + std::string(name) + "'");
  }
  return Utf16ToUtf8(v->data, true);
}

}  // namespace venmora
