#include "styles/comma_text.h"

namespace venmora {

namespace {

bool IsSeparatorChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

// Walks the fields of `line` by the rule of SplitCommaText, handing each to
// `field` as its extent in the line (a quoted field without its quotes, its
// doubled quotes still doubled) until `field` gives false; false then.
template <typename Field>
bool ForEachField(std::string_view line, Field&& field) {
  const std::size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);
  const std::size_t n = line.size();
  std::size_t p = 0;
  while (p < n && IsSeparatorChar(line[p])) ++p;
  while (p < n) {
    const bool quoted = line[p] == '"';
    std::size_t start = p, end = p;
    if (quoted) {
      start = ++p;
      for (;;) {
        const std::size_t q = line.find('"', p);
        if (q == std::string_view::npos) {
          end = p = n;
          break;
        }
        if (q + 1 < n && line[q + 1] == '"') {
          p = q + 2;
        } else {
          end = q;
          p = q + 1;
          break;
        }
      }
    } else {
      while (p < n && !IsSeparatorChar(line[p]) && line[p] != ',') ++p;
      end = p;
    }
    if (!field(line.substr(start, end - start), quoted)) return false;
    while (p < n && IsSeparatorChar(line[p])) ++p;
    if (p < n && line[p] == ',') {
      if (p + 1 == n && !field(std::string_view(), false)) return false;
      ++p;
      while (p < n && IsSeparatorChar(line[p])) ++p;
    }
  }
  return true;
}

}  // namespace

bool SplitCommaText(std::string_view line, std::vector<std::string>& fields,
                    std::size_t maxFields) {
  return ForEachField(line, [&](std::string_view text, bool quoted) {
    if (fields.size() >= maxFields) return false;
    std::string& field = fields.emplace_back();
    if (!quoted) {
      field.assign(text);
      return true;
    }
    field.reserve(text.size());
    // Within a quoted field every quote is the first of a doubled pair.
    for (std::size_t at = 0;;) {
      const std::size_t quote = text.find('"', at);
      if (quote == std::string_view::npos) {
        field.append(text.substr(at));
        return true;
      }
      field.append(text.substr(at, quote + 1 - at));
      at = quote + 2;
    }
  });
}

std::size_t CountCommaFields(std::string_view line, std::size_t limit) {
  std::size_t count = 0;
  ForEachField(line, [&](std::string_view, bool) { return ++count <= limit; });
  return count;
}

std::string QuoteField(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') {
      out.append("\"\"");
    } else if (u <= 8 || c == '\r' || c == '\n') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace venmora
