// Any bytes as a style file: decoding, line splitting, the comma-text split
// and both readers of both kinds must neither crash nor read out of bounds,
// and every style they accept must be written as one line that reads back to
// the same line (a value of sixteen digits or more may move in its last
// digit, as the unit factor and back leave it a rounding step off).

#include "platform/text_file.h"
#include "styles/comma_text.h"
#include "styles/style_line.h"
#include "styles/style_reader.h"
#include "units/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace venmora;

const UnitTable& Units() {
  static const UnitTable table = [] {
    UnitTable t;
    InitUnits(t, 9.80665);
    return t;
  }();
  return table;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

FieldList SplitLine(const std::string& line) {
  FieldList f;
  SplitCommaText(line, f);
  return f;
}

// The same fields, numbers allowed to differ by rounding noise alone.
bool SameLine(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const FieldList fa = SplitLine(a), fb = SplitLine(b);
  if (fa.size() != fb.size()) return false;
  for (std::size_t i = 0; i < fa.size(); ++i) {
    if (fa[i] == fb[i]) continue;
    double x, y;
    if (!TextToFloat(fa[i], x) || !TextToFloat(fb[i], y)) return false;
    if (std::fabs(x - y) > 1e-12 * std::max(std::fabs(x), std::fabs(y))) return false;
  }
  return true;
}

template <typename Style, typename Format, typename Read>
void CheckRewrite(const std::vector<Style>& styles, std::size_t fieldCount, Format&& format,
                  Read&& read) {
  for (const Style& s : styles) {
    const std::string line = format(s);
    Check(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    const FieldList fields = SplitLine(line);
    Check(fields.size() == fieldCount);
    std::vector<Style> back;
    Check(read(fields, back) && back.size() == 1);
    Check(SameLine(format(back[0]), line));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FieldList fields;
  for (const std::string& line : SplitLines(DecodeText(bytes, LegacyCodePage::Cp932))) {
    if (!line.empty() && line[0] != ';') SplitCommaText(line, fields);
  }

  const auto duct = ReadDuctStylesAtStartup(fields, Units());
  const auto outlet = ReadDiffuserStylesAtStartup(fields, Units());
  DuctStyleList ductImport;
  DiffuserStyleList outletImport;
  ReadDuctStylesForImport(fields, Units(), kMaterialCount, ductImport);
  ReadDiffuserStylesForImport(fields, Units(), outletImport);

  CheckRewrite(
      duct.styles, 16, [](const DuctSelectionStyle& s) { return FormatDuctRecord(s, 1, Units()); },
      [](const FieldList& f, DuctStyleList& out) {
        return ReadDuctStylesForImport(f, Units(), kMaterialCount, out);
      });
  CheckRewrite(
      outlet.styles, 9,
      [](const DiffuserSelectionStyle& s) { return FormatDiffuserRecord(s, 1, Units()); },
      [](const FieldList& f, DiffuserStyleList& out) {
        return ReadDiffuserStylesForImport(f, Units(), out);
      });
  return 0;
}
