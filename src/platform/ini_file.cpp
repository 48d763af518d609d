#include "platform/ini_file.h"

#include "platform/atomic_write.h"
#include "platform/large_blocks.h"
#include "platform/text_file.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_set>
#include <sys/stat.h>

namespace venmora {

namespace {

constexpr std::size_t npos = std::string::npos;

std::string_view Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// A CR, LF or NUL inside a name or value would split or cut its line.
std::string Clean(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return out;
}

}  // namespace

IniWriteError::IniWriteError(const std::string& path, Reason reason, WriteFailure failure, std::string why)
    : std::runtime_error("Unable to write to " + path),
      path_(path),
      reason_(reason),
      failure_(std::move(failure)),
      why_(std::move(why)) {}

namespace {

// The bytes of `doc` as the file is to hold them; refused when its readers
// would refuse them.
std::string CheckedBytes(const std::string& path, const IniDocument& doc) {
  std::string out = doc.Serialize();
  if (out.size() > kMaxTextFileSize) throw IniWriteError(path, IniWriteError::Reason::TooLarge);
  return out;
}

}  // namespace

bool ParseIniInteger(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size()) return false;
  std::size_t prefix = 0;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    prefix = 2;
  } else if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
    prefix = 1;
  }
  if (prefix != 0) {
    i += prefix;
    if (i >= text.size() || text.size() - i > 8) return false;
    std::uint32_t v = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return false;
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (negative) v = ~v + 1u;
    value = static_cast<std::int32_t>(v);
    return true;
  }
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

// --- IniDocument --------------------------------------------------------------

namespace {

enum : std::uint8_t { kEndNone = 0, kEndLf = 1, kEndCr = 2, kEndCrLf = 3 };

std::string_view EndBytes(std::uint8_t end) {
  switch (end) {
    case kEndLf: return "\n";
    case kEndCr: return "\r";
    case kEndCrLf: return "\r\n";
    default: return {};
  }
}

std::string LowerName(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

}  // namespace

// Offsets are 32-bit: a file is at most kMaxTextFileSize bytes, and what the
// program writes into it is small; a text that would carry the buffer past
// them is refused (Grow).
// Sixteen bytes a line: a file of three million keys holds 48 MB of them.
struct IniDocument::Line {
  std::uint32_t off = 0, len = 0;  // the UTF-8 text in buf
  std::uint32_t sep = 0;           // a key's "=" within the text
  Kind kind = Kind::Other;
  std::uint8_t end = kEndNone;     // the line end as read or written
  bool decoded = false;            // read in the legacy code page: see Data::raw
};

struct IniDocument::Data {
  // The file's bytes as read, then the texts of decoded, changed and new
  // lines.
  std::string buf;
  LargeVector<Line> lines;
  // Where the bytes of each decoded line are, by the offset of its text,
  // ascending: a decoded line is written back as it was read.
  struct Raw {
    std::uint32_t textOff, off, len;
  };
  std::vector<Raw> raw;
  std::vector<std::size_t> headers;  // indices of the section lines, ascending
  std::uint8_t eol = kEndLf;
  bool bom = false;      // a UTF-8 byte-order mark
  Utf16 utf16 = Utf16::None;
};

namespace {

std::atomic<unsigned long long> g_parses{0};

}  // namespace

std::string_view IniDocument::RawOf(const Data& d, const Line& l) {
  const auto it = std::lower_bound(d.raw.begin(), d.raw.end(), l.off,
                                   [](const Data::Raw& r, std::uint32_t off) { return r.textOff < off; });
  if (it == d.raw.end() || it->textOff != l.off) return std::string_view(d.buf.data() + l.off, l.len);
  return std::string_view(d.buf.data() + it->off, it->len);
}

namespace {

// The last document parsed or written, by the bytes it stands for: every
// reader of the settings file opens it anew, and without this each of them
// would parse the same bytes again.
struct ParseMemo {
  std::mutex mutex;
  std::string bytes;
  std::size_t hash = 0;  // of `bytes`: most other bytes differ in it at once
  LegacyCodePage codePage = LegacyCodePage::Windows1252;
  std::shared_ptr<const void> data;  // IniDocument::Data
};

ParseMemo& Memo() {
  static ParseMemo memo;
  return memo;
}

std::size_t HashBytes(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

}  // namespace

IniDocument::IniDocument() : d_(std::make_shared<Data>()) {}

unsigned long long IniDocument::ParseCount() { return g_parses.load(); }

IniDocument::Data& IniDocument::Mutable() {
  if (d_.use_count() > 1) d_ = std::make_shared<Data>(*d_);
  Data& d = *d_;
  return d;
}

void IniDocument::Remember(std::string_view bytes, const IniDocument& doc) {
  ParseMemo& memo = Memo();
  const std::size_t hash = HashBytes(bytes);
  std::string kept(bytes);
  std::lock_guard<std::mutex> lock(memo.mutex);
  memo.bytes.swap(kept);
  memo.hash = hash;
  memo.codePage = CurrentLegacyCodePage();
  memo.data = doc.d_;
}

bool IniDocument::FromMemo(std::string_view bytes, std::size_t hash, bool toChange,
                           IniDocument& doc) {
  ParseMemo& memo = Memo();
  std::lock_guard<std::mutex> lock(memo.mutex);
  if (!memo.data || memo.hash != hash || memo.bytes != bytes ||
      memo.codePage != CurrentLegacyCodePage()) {
    return false;
  }
  doc.d_ = std::const_pointer_cast<Data>(std::static_pointer_cast<const Data>(memo.data));
  // A document about to be changed takes the lines with it rather than
  // copying them; the write puts the changed one here.
  if (toChange) {
    memo.data.reset();
    std::string().swap(memo.bytes);
  }
  return true;
}

IniDocument IniDocument::Parse(std::string_view bytes) {
  const std::size_t hash = HashBytes(bytes);
  IniDocument doc;
  if (FromMemo(bytes, hash, false, doc)) return doc;
  return ParseNew(std::string(bytes), hash, false);
}

IniDocument IniDocument::Parse(std::string&& bytes, bool toChange) {
  const std::size_t hash = HashBytes(bytes);
  IniDocument doc;
  if (FromMemo(bytes, hash, toChange, doc)) return doc;
  return ParseNew(std::move(bytes), hash, toChange);
}

IniDocument IniDocument::ParseNew(std::string&& bytes, std::size_t hash, bool toChange) {
  ++g_parses;
  const LegacyCodePage codePage = CurrentLegacyCodePage();
  // What the memo compares the next bytes with.
  std::string kept = toChange ? std::string() : bytes;
  IniDocument doc;
  Data& d = *doc.d_;
  std::size_t begin = 0;
  // The lines of a UTF-16 file whose text does not give their bytes back (a
  // lone surrogate), by the offset of the text: they are written back as
  // they were read.
  struct KeptUtf16 {
    std::uint32_t textOff;
    std::string_view raw;
  };
  std::vector<KeptUtf16> keptUtf16;
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                            (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    // The lines are read as UTF-8 text and written back in UTF-16 (Serialize).
    // A stray byte after the last code unit is no character: it goes.
    const bool le = bytes[0] == '\xFF';
    d.utf16 = le ? Utf16::LittleEndian : Utf16::BigEndian;
    const std::string_view units = std::string_view(bytes).substr(2, (bytes.size() - 2) & ~std::size_t{1});
    std::string text;
    text.reserve(units.size() / 2 * 3);
    std::string back;
    std::size_t start = 0;
    for (std::size_t i = 0;; i += 2) {
      const bool atEnd = i >= units.size();
      const char first = atEnd ? '\0' : units[le ? i + 1 : i], second = atEnd ? '\0' : units[le ? i : i + 1];
      const bool lineEnd = !atEnd && first == '\0' && (second == '\n' || second == '\r');
      if (!atEnd && !lineEnd) continue;
      const std::string_view raw = units.substr(start, i - start);
      const std::string line = DecodeUtf16(raw, le);
      back.clear();
      AppendUtf16(back, line, le);
      if (back != raw) keptUtf16.push_back({static_cast<std::uint32_t>(text.size()), raw});
      text.append(line);
      if (atEnd) break;
      text.push_back(second);
      start = i + 2;
    }
    d.buf = std::move(text);
  } else {
    d.buf = std::move(bytes);
    if (std::string_view(d.buf).substr(0, 3) == "\xEF\xBB\xBF") {
      d.bom = true;
      begin = 3;
    }
  }
  if (d.buf.size() >= 0xFFFFFFFFu / 2) {
    // Far beyond any file the program reads; read as empty.
    return IniDocument();
  }
  const char* const text = d.buf.data();
  const std::size_t n = d.buf.size();
  std::vector<std::size_t> legacyAt;
  std::vector<std::string_view> legacyLines;
  d.lines.reserve(static_cast<std::size_t>(std::count(text + begin, text + n, '\n')) + 1);
  std::size_t start = begin;
  bool firstEnd = true;
  // The next LF and the next CR, found by the library's fast search and
  // looked for again only once passed.
  std::size_t nextLf = npos, nextCr = npos;
  const auto find = [&](std::size_t& next, char c, std::size_t from) {
    if (next == npos || next < from) {
      const void* hit = std::memchr(text + from, c, n - from);
      next = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text) : n;
    }
    return next;
  };
  while (start < n) {
    const std::size_t i = std::min(find(nextLf, '\n', start), find(nextCr, '\r', start));
    const std::string_view raw(text + start, i - start);
    std::size_t firstChar = 0;
    while (firstChar < raw.size() && (raw[firstChar] == ' ' || raw[firstChar] == '\t')) ++firstChar;
    bool ascii = true;
    std::size_t k = 0;
    for (; k + 8 <= raw.size() && ascii; k += 8) {
      std::uint64_t w;
      std::memcpy(&w, raw.data() + k, 8);
      ascii = (w & 0x8080808080808080ull) == 0;
    }
    for (; k < raw.size() && ascii; ++k) ascii = static_cast<unsigned char>(raw[k]) < 0x80;
    Line line;
    line.off = static_cast<std::uint32_t>(start);
    line.len = static_cast<std::uint32_t>(i - start);
    if (i < n) {
      line.end = text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? kEndCrLf
                 : text[i] == '\r'                                 ? kEndCr
                                                                   : kEndLf;
      if (firstEnd) d.eol = line.end == kEndCrLf ? kEndCrLf : kEndLf;
      firstEnd = false;
    }
    if (firstChar < raw.size() && raw[firstChar] == '[') {
      line.kind = Kind::Section;
    } else if (firstChar < raw.size() && raw[firstChar] != ';') {
      const std::size_t eq = raw.find('=');
      if (eq != npos) {
        line.kind = Kind::Key;
        line.sep = static_cast<std::uint32_t>(eq);
      }
    }
    if (!ascii && !IsValidUtf8(raw)) {
      legacyAt.push_back(d.lines.size());
      legacyLines.push_back(raw);
    }
    d.lines.push_back(line);
    start = i + (line.end == kEndCrLf ? 2 : line.end == kEndNone ? 0 : 1);
  }
  if (!keptUtf16.empty()) {
    std::size_t total = d.buf.size();
    for (const KeptUtf16& k : keptUtf16) total += k.raw.size();
    if (total >= 0xFFFFFFFFu / 2) return IniDocument();
    std::size_t k = 0;
    for (Line& l : d.lines) {
      if (k == keptUtf16.size()) break;
      if (keptUtf16[k].textOff != l.off) continue;
      d.raw.push_back({l.off, static_cast<std::uint32_t>(d.buf.size()),
                       static_cast<std::uint32_t>(keptUtf16[k].raw.size())});
      d.buf.append(keptUtf16[k].raw);
      l.decoded = true;
      ++k;
    }
  }
  if (!legacyLines.empty()) {
    // The decoded text may place "[", ";" and "=" otherwise than the bytes
    // did (a CP932 character's second byte can be "[" or "]").
    const std::vector<std::string> decoded = DecodeLegacyLines(legacyLines, codePage);
    legacyLines.clear();
    std::size_t total = d.buf.size();
    for (const auto& t : decoded) total += t.size();
    if (total >= 0xFFFFFFFFu / 2) return IniDocument();
    d.buf.reserve(total);
    d.raw.reserve(legacyAt.size());
    for (std::size_t k = 0; k < legacyAt.size(); ++k) {
      Line& l = d.lines[legacyAt[k]];
      d.raw.push_back({static_cast<std::uint32_t>(d.buf.size()), l.off, l.len});
      l.decoded = true;
      l.off = static_cast<std::uint32_t>(d.buf.size());
      l.len = static_cast<std::uint32_t>(decoded[k].size());
      d.buf.append(decoded[k]);
      const std::string_view t = Trim(decoded[k]);
      l.kind = Kind::Other;
      if (!t.empty() && t[0] == '[') {
        l.kind = Kind::Section;
      } else if (!t.empty() && t[0] != ';') {
        const std::size_t eq = std::string_view(decoded[k]).find('=');
        if (eq != npos) {
          l.kind = Kind::Key;
          l.sep = static_cast<std::uint32_t>(eq);
        }
      }
    }
  }
  doc.Reindex();
  if (!toChange) {
    ParseMemo& memo = Memo();
    std::lock_guard<std::mutex> lock(memo.mutex);
    memo.bytes.swap(kept);
    memo.hash = hash;
    memo.codePage = codePage;
    memo.data = doc.d_;
  }
  return doc;
}

void IniDocument::Reindex() {
  Data& d = *d_;
  d.headers.clear();
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    if (d.lines[i].kind == Kind::Section) d.headers.push_back(i);
  }
}

std::string IniDocument::Serialize() const {
  const Data& d = *d_;
  const bool utf16 = d.utf16 != Utf16::None, le = d.utf16 == Utf16::LittleEndian;
  std::size_t size = d.bom || utf16 ? 3 : 0;
  for (const Line& l : d.lines) size += l.len + 2;
  std::string out;
  out.reserve(utf16 ? size * 2 : size);
  if (utf16) out = le ? std::string_view("\xFF\xFE") : std::string_view("\xFE\xFF");
  else if (d.bom) out = "\xEF\xBB\xBF";
  // Texts in the file's encoding.
  const auto put = [&](std::string_view text) {
    if (utf16) AppendUtf16(out, text, le);
    else out.append(text);
  };
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const Line& l = d.lines[i];
    if (l.decoded) out.append(RawOf(d, l));
    else put(std::string_view(d.buf.data() + l.off, l.len));
    // A line read without an end was the file's last; it needs one when
    // lines were added after it.
    put(EndBytes(l.end != kEndNone || i + 1 == d.lines.size() ? l.end : d.eol));
  }
  return out;
}

std::string_view IniDocument::Text(const Line& l) const {
  return std::string_view(d_->buf.data() + l.off, l.len);
}

std::string_view IniDocument::NameOf(const Line& l) const {
  const std::string_view t = Text(l);
  if (l.kind == Kind::Key) return Trim(t.substr(0, l.sep));
  const std::string_view s = Trim(t);
  const std::size_t close = s.find(']');
  return Trim(s.substr(1, close == npos ? npos : close - 1));
}

std::string_view IniDocument::ValueOf(const Line& l) const {
  return l.kind == Kind::Key ? Trim(Text(l).substr(l.sep + 1)) : std::string_view();
}

IniDocument::Range IniDocument::FindSection(std::string_view section) const {
  const Data& d = *d_;
  for (std::size_t h = 0; h < d.headers.size(); ++h) {
    if (SameName(NameOf(d.lines[d.headers[h]]), section)) {
      return {d.headers[h], h + 1 < d.headers.size() ? d.headers[h + 1] : d.lines.size()};
    }
  }
  return {npos, npos};
}

std::size_t IniDocument::FindKey(Range range, std::string_view key) const {
  if (range.first == npos) return npos;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    const Line& l = d_->lines[i];
    if (l.kind == Kind::Key && SameName(NameOf(l), key)) return i;
  }
  return npos;
}

// A new key goes after the section's last key, before the blank lines and
// comments that separate it from the next section.
std::size_t IniDocument::InsertPoint(Range range) const {
  std::size_t at = range.first + 1;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    if (d_->lines[i].kind == Kind::Key) at = i + 1;
  }
  return at;
}

namespace {

// Line offsets are 32-bit: a text that would carry the buffer past them is
// refused rather than given an offset that wraps.
void CheckRoom(const std::string& buf, std::size_t more) {
  if (more > std::numeric_limits<std::uint32_t>::max() - buf.size()) {
    throw std::length_error("settings text too large");
  }
}

}  // namespace

IniDocument::Line IniDocument::MakeKey(std::string_view key, std::string_view value) {
  Data& d = Mutable();
  const std::string name = Clean(key);
  CheckRoom(d.buf, name.size() + 1 + value.size());
  Line line;
  line.kind = Kind::Key;
  line.off = static_cast<std::uint32_t>(d.buf.size());
  line.sep = static_cast<std::uint32_t>(name.size());
  d.buf.append(name);
  d.buf.push_back('=');
  d.buf.append(Clean(value));
  line.len = static_cast<std::uint32_t>(d.buf.size() - line.off);
  line.end = d.eol;
  return line;
}

std::size_t IniDocument::AppendSectionHeader(std::string_view section) {
  Data& d = Mutable();
  CheckRoom(d.buf, section.size() + 2);
  if (!d.lines.empty() && !Trim(Text(d.lines.back())).empty()) {
    Line blank;
    blank.end = d.eol;
    d.lines.push_back(blank);
  }
  Line header;
  header.kind = Kind::Section;
  header.off = static_cast<std::uint32_t>(d.buf.size());
  d.buf += "[" + Clean(section) + "]";
  header.len = static_cast<std::uint32_t>(d.buf.size() - header.off);
  header.end = d.eol;
  d.lines.push_back(header);
  d.headers.push_back(d.lines.size() - 1);
  return d.lines.size() - 1;
}

bool IniDocument::SectionExists(std::string_view section) const {
  const auto range = FindSection(section);
  if (range.first == npos) return false;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    if (d_->lines[i].kind == Kind::Key) return true;
  }
  return false;
}

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(FindSection(section), key) != npos;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  const std::size_t i = FindKey(FindSection(section), key);
  return std::string(i == npos ? def : ValueOf(d_->lines[i]));
}

int IniDocument::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const std::size_t i = FindKey(FindSection(section), key);
  int v;
  return i != npos && ParseIniInteger(ValueOf(d_->lines[i]), v) ? v : def;
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniDocument::ReadSections() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const std::size_t h : d_->headers) {
    const std::string_view name = NameOf(d_->lines[h]);
    if (seen.insert(LowerName(name)).second) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> IniDocument::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  for (auto& kv : ReadSectionValues(section)) keys.push_back(std::move(kv.first));
  return keys;
}

IniValues IniDocument::ReadSectionValues(std::string_view section) const {
  IniValues values;
  const auto range = FindSection(section);
  if (range.first == npos) return values;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    const Line& l = d_->lines[i];
    if (l.kind == Kind::Key) values.emplace_back(NameOf(l), ValueOf(l));
  }
  return values;
}

void IniDocument::VisitSectionValues(std::string_view section,
                                     const SectionVisitor& visit) const {
  const auto range = FindSection(section);
  if (range.first == npos) return;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    const Line& l = d_->lines[i];
    if (l.kind == Kind::Key && !visit(NameOf(l), ValueOf(l))) return;
  }
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  auto range = FindSection(section);
  const std::size_t i = FindKey(range, key);
  if (i != npos) {
    // Keep the key's spelling as the file has it, and the line's end.
    const std::string name(NameOf(d_->lines[i]));
    const std::uint8_t end = d_->lines[i].end;
    Line line = MakeKey(name, value);
    line.end = end == kEndNone ? d_->eol : end;
    d_->lines[i] = line;
    return;
  }
  if (range.first == npos) {
    const std::size_t header = AppendSectionHeader(section);
    range = {header, header + 1};
  }
  const Line line = MakeKey(key, value);
  Data& d = Mutable();
  d.lines.insert(d.lines.begin() + static_cast<std::ptrdiff_t>(InsertPoint(range)), line);
  Reindex();
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t i = FindKey(FindSection(section), key);
  if (i == npos) return;
  Data& d = Mutable();
  d.lines.erase(d.lines.begin() + static_cast<std::ptrdiff_t>(i));
  Reindex();
}

void IniDocument::EraseSection(std::string_view section) {
  // Every section of that name goes: a second one left behind would
  // become the one that is read. One pass, however many there are.
  if (FindSection(section).first == npos) return;
  Data& d = Mutable();
  LargeVector<Line> kept;
  kept.reserve(d.lines.size());
  bool dropping = false;
  for (const Line& l : d.lines) {
    if (l.kind == Kind::Section) dropping = SameName(NameOf(l), section);
    if (!dropping) kept.push_back(l);
  }
  d.lines = std::move(kept);
  Reindex();
}

void IniDocument::ReplaceSection(std::string_view section, const IniValues& values) {
  const auto range = FindSection(section);
  if (values.empty() || range.first == npos) {
    EraseSection(section);
    if (values.empty()) return;
    AppendSectionHeader(section);
    std::vector<Line> keys;
    keys.reserve(values.size());
    for (const auto& [k, v] : values) keys.push_back(MakeKey(k, v));
    Data& d = Mutable();
    d.lines.insert(d.lines.end(), keys.begin(), keys.end());
    return;
  }
  // Rewrite the first section in place, keeping its header and the blank
  // lines and comments after its last key; drop any later duplicates. One
  // pass over the lines, however many duplicates there are.
  const std::size_t end = InsertPoint(range);
  std::vector<Line> keys;
  keys.reserve(values.size());
  for (const auto& [k, v] : values) keys.push_back(MakeKey(k, v));
  Data& d = Mutable();
  LargeVector<Line> out;
  out.reserve(d.lines.size() + keys.size());
  out.insert(out.end(), d.lines.begin(), d.lines.begin() + static_cast<std::ptrdiff_t>(range.first + 1));
  out.insert(out.end(), keys.begin(), keys.end());
  out.insert(out.end(), d.lines.begin() + static_cast<std::ptrdiff_t>(end),
             d.lines.begin() + static_cast<std::ptrdiff_t>(range.second));
  bool dropping = false;
  for (std::size_t i = range.second; i < d.lines.size(); ++i) {
    const Line& l = d.lines[i];
    if (l.kind == Kind::Section) dropping = SameName(NameOf(l), section);
    if (!dropping) out.push_back(l);
  }
  d.lines = std::move(out);
  Reindex();
}

// --- IniFile -------------------------------------------------------------------

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

IniFile::FileStamp IniFile::StampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<unsigned long long>(st.st_dev);
  stamp.inode = static_cast<unsigned long long>(st.st_ino);
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.modifiedSec = st.st_mtim.tv_sec;
  stamp.modifiedNsec = st.st_mtim.tv_nsec;
  stamp.changedSec = st.st_ctim.tv_sec;
  stamp.changedNsec = st.st_ctim.tv_nsec;
  return stamp;
}

IniReadError::IniReadError(const std::string& path, IniRead read, std::string why)
    : std::runtime_error("Unable to read " + path + (why.empty() ? std::string() : ": " + why)),
      path_(path),
      read_(read),
      why_(std::move(why)) {}

const IniDocument& IniFile::Current() const {
  const FileStamp now = StampOf(path_);
  if (known_ && now == stamp_) return doc_;
  // The stamp is taken before the read: a change made while reading gives
  // the file a stamp of its own, and the next read sees it.
  IniDocument doc;
  std::string why;
  const IniRead read = ReadIniFile(path_, LockWait(), doc, &why);
  if (read != IniRead::Read && read != IniRead::Missing) {
    known_ = false;
    throw IniReadError(path_, read, why);
  }
  doc_ = std::move(doc);
  stamp_ = now;
  known_ = true;
  return doc_;
}

template <typename Change>
void IniFile::Update(Change&& change) {
  known_ = false;
  doc_ = IniDocument();
  ChangeIniFile(path_, [&](IniDocument& doc) {
    change(doc);
    return true;
  });
}

IniRead ReadIniFile(const std::string& path, const LockWait& wait, IniDocument& doc, std::string* why,
                    bool toChange) {
  const auto unread = [&](IniRead how, std::string reason) {
    if (why) {
      // The path goes without saying.
      if (reason.starts_with(path + ": ")) reason.erase(0, path.size() + 2);
      *why = std::move(reason);
    }
    return how;
  };
  // One wait serves the settling of a write cut short and the read.
  if (!RecoverInterruptedWrite(path, wait) && errno == EWOULDBLOCK) {
    return unread(IniRead::Held, "held by another program");
  }
  std::string bytes, reason;
  errno = 0;  // a held file is told by EWOULDBLOCK alone
  if (ReadSettledFile(path, bytes, kMaxTextFileSize, &reason, wait)) {
    doc = IniDocument::Parse(std::move(bytes), toChange);
    return IniRead::Read;
  }
  if (errno == EWOULDBLOCK) return unread(IniRead::Held, reason);
  struct stat st {};
  // A link to a file not yet there counts as no file: its file is created.
  if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    doc = IniDocument();
    return IniRead::Missing;
  }
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kMaxTextFileSize) {
    return unread(IniRead::TooLarge, reason);
  }
  return unread(IniRead::Unreadable, reason);
}

void ChangeIniFile(const std::string& path, const std::function<bool(IniDocument&)>& change,
                   const LockWait& wait, int* unlocked) {
  using Reason = IniWriteError::Reason;
  // From the read to the write, no other change of the file: one made
  // meanwhile would be undone by this write. What the user hears of it
  // waits until the lock is let go.
  const InPlaceNoticesHeld notices;
  const ChangeLock lock(path, wait);
  if (lock.held()) throw IniWriteError(path, Reason::Held, WriteFailure{EWOULDBLOCK, {}});
  if (unlocked) *unlocked = lock.unlocked();
  IniDocument doc;
  std::string why;
  switch (ReadIniFile(path, wait, doc, &why, true)) {
    case IniRead::Read:
    case IniRead::Missing:
      break;
    case IniRead::Held:
      throw IniWriteError(path, Reason::Held, WriteFailure{EWOULDBLOCK, {}}, why);
    case IniRead::TooLarge:
      // Too large to be read: it stays as it is, whatever is written.
      throw IniWriteError(path, Reason::TooLarge, {}, why);
    case IniRead::Unreadable:
      throw IniWriteError(path, Reason::NotRead, {}, why);
  }
  // A change that leaves the content as it was writes nothing: the file
  // holds what it was given already.
  const std::string before = doc.Serialize();
  try {
    if (!change(doc)) return;
  } catch (const std::length_error&) {
    throw IniWriteError(path, Reason::TooLarge);
  }
  const std::string out = CheckedBytes(path, doc);
  if (out == before) return;
  WriteFailure failure;
  if (!WriteFileAtomically(path, out, &why, wait, &failure)) {
    throw IniWriteError(path, failure.cause == EWOULDBLOCK ? Reason::Held : Reason::Write, failure, why);
  }
  // The next reader of these bytes takes this document without parsing.
  // It still reads the file: someone else may have written it right after
  // this write.
  IniDocument::Remember(out, doc);
}

bool IniFile::SectionExists(std::string_view section) const {
  return Current().SectionExists(section);
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Current().ValueExists(section, key);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  return Current().ReadString(section, key, def);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  return Current().ReadInteger(section, key, def);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return Current().ReadBool(section, key, def);
}

std::vector<std::string> IniFile::ReadSections() const { return Current().ReadSections(); }

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  return Current().ReadSection(section);
}

IniValues IniFile::ReadSectionValues(std::string_view section) const {
  return Current().ReadSectionValues(section);
}

void IniFile::VisitSectionValues(std::string_view section, const SectionVisitor& visit) const {
  Current().VisitSectionValues(section, visit);
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) {
  Update([&](IniDocument& d) { d.WriteString(section, key, value); });
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Update([&](IniDocument& d) { d.DeleteKey(section, key); });
}

void IniFile::EraseSection(std::string_view section) {
  Update([&](IniDocument& d) { d.EraseSection(section); });
}

void IniFile::ReplaceSection(std::string_view section, const IniValues& values) {
  Update([&](IniDocument& d) { d.ReplaceSection(section, values); });
}

}  // namespace venmora
