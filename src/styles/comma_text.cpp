#include "styles/comma_text.h"

namespace venmora {

namespace {

bool IsSeparatorChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

}  // namespace

bool SplitCommaText(std::string_view line, std::vector<std::string>& fields,
                    std::size_t maxFields) {
  const auto add = [&](std::string&& field) {
    if (fields.size() >= maxFields) return false;
    fields.push_back(std::move(field));
    return true;
  };
  const std::size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);
  const std::size_t n = line.size();
  std::size_t p = 0;
  while (p < n && IsSeparatorChar(line[p])) ++p;
  while (p < n) {
    std::string field;
    if (line[p] == '"') {
      ++p;
      for (;;) {
        const std::size_t q = line.find('"', p);
        if (q == std::string_view::npos) {
          field.append(line.substr(p));
          p = n;
          break;
        }
        field.append(line.substr(p, q - p));
        if (q + 1 < n && line[q + 1] == '"') {
          field.push_back('"');
          p = q + 2;
        } else {
          p = q + 1;
          break;
        }
      }
    } else {
      const std::size_t start = p;
      while (p < n && !IsSeparatorChar(line[p]) && line[p] != ',') ++p;
      field.assign(line.substr(start, p - start));
    }
    if (!add(std::move(field))) return false;
    while (p < n && IsSeparatorChar(line[p])) ++p;
    if (p < n && line[p] == ',') {
      if (p + 1 == n && !add(std::string())) return false;
      ++p;
      while (p < n && IsSeparatorChar(line[p])) ++p;
    }
  }
  return true;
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
