#include "platform/ini_file.h"

#include "platform/atomic_write.h"
#include "platform/text_file.h"

#include <cerrno>
#include <cstdint>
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

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path), path_(path) {}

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

IniDocument IniDocument::Parse(std::string_view bytes) {
  IniDocument doc;
  TextEncoding enc;
  const std::string text = DecodeText(bytes, CurrentLegacyCodePage(), &enc);
  doc.bom_ = enc == TextEncoding::Utf8Bom || enc == TextEncoding::Utf16LE ||
             enc == TextEncoding::Utf16BE;
  const std::size_t firstEnd = text.find_first_of("\r\n");
  if (firstEnd != npos && text[firstEnd] == '\r' && firstEnd + 1 < text.size() &&
      text[firstEnd + 1] == '\n') {
    doc.eol_ = "\r\n";
  }
  for (std::string& raw : SplitLines(text)) {
    Line line;
    const std::string_view t = Trim(raw);
    if (!t.empty() && t[0] == '[') {
      line.kind = Kind::Section;
      const std::size_t close = t.find(']');
      line.name = std::string(Trim(t.substr(1, close == npos ? npos : close - 1)));
    } else if (!t.empty() && t[0] != ';') {
      const std::size_t eq = t.find('=');
      if (eq != npos) {
        line.kind = Kind::Key;
        line.name = std::string(Trim(t.substr(0, eq)));
        line.value = std::string(Trim(t.substr(eq + 1)));
      }
    }
    line.text = std::move(raw);
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  std::string out;
  if (bom_) out = "\xEF\xBB\xBF";
  for (const Line& l : lines_) {
    out += l.text;
    out += eol_;
  }
  return out;
}

std::size_t IniDocument::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

std::pair<std::size_t, std::size_t> IniDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, section)) {
      return {i, SectionEnd(i)};
    }
  }
  return {npos, npos};
}

std::size_t IniDocument::FindKey(std::pair<std::size_t, std::size_t> range,
                                 std::string_view key) const {
  if (range.first == npos) return npos;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    if (lines_[i].kind == Kind::Key && SameName(lines_[i].name, key)) return i;
  }
  return npos;
}

// A new key goes after the section's last key, before the blank lines and
// comments that separate it from the next section.
std::size_t IniDocument::InsertPoint(std::pair<std::size_t, std::size_t> range) const {
  std::size_t at = range.first + 1;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    if (lines_[i].kind == Kind::Key) at = i + 1;
  }
  return at;
}

std::size_t IniDocument::AppendSectionHeader(std::string_view section) {
  if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(Line{});
  Line header;
  header.kind = Kind::Section;
  header.name = Clean(section);
  header.text = "[" + header.name + "]";
  lines_.push_back(std::move(header));
  return lines_.size() - 1;
}

IniDocument::Line IniDocument::MakeKey(std::string_view key, std::string_view value) {
  Line line;
  line.kind = Kind::Key;
  line.name = Clean(key);
  const std::string v = Clean(value);
  line.text = line.name + "=" + v;
  line.value = std::string(Trim(v));
  return line;
}

bool IniDocument::SectionExists(std::string_view section) const {
  const auto range = FindSection(section);
  if (range.first == npos) return false;
  for (std::size_t i = range.first + 1; i < range.second; ++i) {
    if (lines_[i].kind == Kind::Key) return true;
  }
  return false;
}

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(FindSection(section), key) != npos;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  const std::size_t i = FindKey(FindSection(section), key);
  return i == npos ? std::string(def) : lines_[i].value;
}

std::vector<std::string> IniDocument::ReadSections() const {
  std::vector<std::string> names;
  for (const Line& l : lines_) {
    if (l.kind != Kind::Section) continue;
    bool seen = false;
    for (const auto& n : names) seen = seen || SameName(n, l.name);
    if (!seen) names.push_back(l.name);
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
    if (lines_[i].kind == Kind::Key) values.emplace_back(lines_[i].name, lines_[i].value);
  }
  return values;
}

void IniDocument::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
  auto range = FindSection(section);
  const std::size_t i = FindKey(range, key);
  if (i != npos) {
    // Keep the key's spelling as the file has it.
    lines_[i] = MakeKey(lines_[i].name, value);
    return;
  }
  if (range.first == npos) {
    const std::size_t header = AppendSectionHeader(section);
    range = {header, header + 1};
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(InsertPoint(range)),
                MakeKey(key, value));
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  const std::size_t i = FindKey(FindSection(section), key);
  if (i != npos) lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

void IniDocument::EraseSection(std::string_view section) {
  // Every section of that name goes: a second one left behind would
  // become the one that is read.
  for (auto range = FindSection(section); range.first != npos; range = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(range.second));
  }
}

void IniDocument::ReplaceSection(std::string_view section, const IniValues& values) {
  const auto range = FindSection(section);
  if (values.empty() || range.first == npos) {
    EraseSection(section);
    if (values.empty()) return;
    AppendSectionHeader(section);
    for (const auto& [k, v] : values) lines_.push_back(MakeKey(k, v));
    return;
  }
  // Rewrite the first section in place, keeping its header and the blank
  // lines and comments after its last key; drop any later duplicates.
  const std::size_t end = InsertPoint(range);
  std::vector<Line> keys;
  keys.reserve(values.size());
  for (const auto& [k, v] : values) keys.push_back(MakeKey(k, v));
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range.first + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(range.first + 1),
                keys.begin(), keys.end());
  for (std::size_t i = range.first + 1 + keys.size(); i < lines_.size();) {
    if (lines_[i].kind == Kind::Section && SameName(lines_[i].name, section)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i),
                   lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(i)));
    } else {
      ++i;
    }
  }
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

const IniDocument& IniFile::Current() const {
  const FileStamp now = StampOf(path_);
  if (!known_ || !(now == stamp_)) {
    std::string bytes;
    doc_ = now.exists && ReadFileBytes(path_, bytes) ? IniDocument::Parse(bytes) : IniDocument();
    stamp_ = now;
    known_ = true;
  }
  return doc_;
}

template <typename Change>
void IniFile::Update(Change&& change) {
  // Start from the file as it is now, so that a change made by someone else
  // since this object read it is kept. A file that exists but cannot be
  // read must not be replaced by what little this object knows.
  IniDocument doc;
  std::string bytes;
  if (ReadFileBytes(path_, bytes)) {
    doc = IniDocument::Parse(bytes);
  } else {
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0 || errno != ENOENT) throw IniWriteError(path_);
  }
  change(doc);
  if (!WriteFileAtomically(path_, doc.Serialize())) throw IniWriteError(path_);
  // The next read takes the file from disk again: someone else may have
  // written it right after this write.
  known_ = false;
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
  const IniDocument& doc = Current();
  if (!doc.ValueExists(section, key)) return def;
  int v;
  return ParseIniInteger(doc.ReadString(section, key, ""), v) ? v : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::ReadSections() const { return Current().ReadSections(); }

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  return Current().ReadSection(section);
}

IniValues IniFile::ReadSectionValues(std::string_view section) const {
  return Current().ReadSectionValues(section);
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
