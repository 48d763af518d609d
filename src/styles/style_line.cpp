#include "styles/style_line.h"

#include "styles/comma_text.h"
#include "units/number_text.h"

#include <algorithm>
#include <cmath>

namespace venmora {

namespace {

// A field whose two decimals would put the value more than this far off
// (relative) is written with more digits.
constexpr double kGoodEnough = 0.01;
// Significant digits of such a wider field: it then reads back within
// 5e-7 of the value.
constexpr int kWideDigits = 7;

double ReadBack(const std::string& text) {
  double back = 0;
  return TextToFloat(text, back) ? back : 0;
}

std::string IntField(int value, int width) {
  std::string t = std::to_string(value);
  if (t.size() < static_cast<std::size_t>(width)) t.insert(0, width - t.size(), ' ');
  return t;
}

// Factor of the unit at `offset` of the group starting at `first`. A style
// whose unit lies outside its group (it cannot come from a reader, which
// refuses such records) is written with factor 1 rather than by reading
// outside the group.
double Factor(const UnitTable& units, int first, int offset) {
  return IsUnitOffsetValid(first, offset) ? units.UnitFactors[first + offset] : 1.0;
}

// A header text from the string table must stay one comment line.
std::string CommentLine(std::string text) {
  for (char& c : text) {
    if (c == '\r' || c == '\n' || static_cast<unsigned char>(c) <= 8) c = ' ';
  }
  if (text.empty() || text[0] != ';') text = std::string(";") + text;
  return text;
}

}  // namespace

std::string FormatLimitField(double value, int width, int decimals) {
  std::string text = FormatFixed(value, width, decimals);
  if (value == 0 || !std::isfinite(value)) return text;
  const double plain = ReadBack(text);
  // Well inside the limit the choice below cannot go the other way.
  if (plain != 0 && std::fabs(plain - value) <= 0.9 * kGoodEnough * std::fabs(value)) return text;
  // The value to seven significant digits, trailing zeros dropped. The
  // choice between the two texts is made on what this wide text reads back
  // as, not on the value itself: a line that is read back and written again
  // (through a unit factor and back) then comes out the same.
  const int firstDigit = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  std::string wide = FormatFixed(value, 0, std::max(decimals, kWideDigits - 1 - firstDigit));
  if (wide.find('.') != std::string::npos) {
    wide.erase(wide.find_last_not_of('0') + 1);
    if (wide.back() == '.') wide.pop_back();
  }
  const double exact = ReadBack(wide);
  if (plain != 0 && std::fabs(plain - exact) <= kGoodEnough * std::fabs(exact)) return text;
  if (wide.size() < static_cast<std::size_t>(width)) wide.insert(0, width - wide.size(), ' ');
  return wide;
}

std::string FormatDuctRecord(const DuctSelectionStyle& s, int rowNo, const UnitTable& units) {
  const double temperature = s.TempUnit != 0 ? CelsiusToFahrenheit(s.Temperature) : s.Temperature;
  std::string line;
  line.reserve(120 + s.StyleName.size());
  line += IntField(rowNo, 3);
  line += ',';
  line += QuoteField(s.StyleName);
  line += ',';
  line += IntField(s.Material, 3);
  line += ',';
  line += FormatLimitField(s.MaxVelocity * Factor(units, FirstVelocityUnit, s.VelocityUnit), 7, 2);
  line += ',';
  line += FormatLimitField(s.MaxLoss * Factor(units, FirstLossUnit, s.LossUnit), 7, 2);
  line += ',';
  line += FormatLimitField(s.MaxAspect, 7, 2);
  line += ',';
  line += FormatLimitField(s.Roughness * Factor(units, FirstLengthUnit, s.LengthUnit), 7, 2);
  line += ',';
  line += FormatLimitField(s.Pressure * Factor(units, FirstPressureUnit, s.PressureUnit), 9, 5);
  line += ',';
  line += FormatLimitField(temperature, 7, 2);
  line += ',';
  line += FormatLimitField(s.Humidity, 5, 2);
  for (const int unit : {s.FlowUnit, s.LossUnit, s.VelocityUnit, s.LengthUnit, s.PressureUnit,
                         s.TempUnit}) {
    line += ',';
    line += IntField(unit, 2);
  }
  return line;
}

std::string FormatDiffuserRecord(const DiffuserSelectionStyle& s, int rowNo,
                                 const UnitTable& units) {
  std::string line;
  line.reserve(60 + s.StyleName.size());
  line += IntField(rowNo, 3);
  line += ',';
  line += QuoteField(s.StyleName);
  line += ',';
  line += FormatLimitField(s.FreeArea, 7, 2);
  line += ',';
  line += FormatLimitField(s.MaxVelocity * Factor(units, FirstVelocityUnit, s.VelocityUnit), 7, 2);
  line += ',';
  line += FormatLimitField(s.MaxAspect, 7, 2);
  for (const int unit : {s.FlowUnit, s.VelocityUnit, s.LengthUnit, s.AreaUnit}) {
    line += ',';
    line += IntField(unit, 2);
  }
  return line;
}

std::vector<std::string> DuctCommentHeader(const CfgHeaderLines& h,
                                           const DuctAirHeaderLines* airLines) {
  std::vector<std::string> lines{h[0], h[16], h[1], h[0]};
  for (int i = 2; i <= 9; ++i) lines.push_back(h[i]);  // entries 1203..1210
  if (airLines) lines.insert(lines.end(), airLines->begin(), airLines->end());
  lines.push_back(h[0]);
  lines.push_back(";");
  for (auto& l : lines) l = CommentLine(std::move(l));
  return lines;
}

std::vector<std::string> DiffuserCommentHeader(const CfgHeaderLines& h) {
  std::vector<std::string> lines{h[0], h[16], h[10], h[0]};
  for (int i = 11; i <= 15; ++i) lines.push_back(h[i]);  // entries 1212..1216
  lines.push_back(h[0]);
  lines.push_back(";");
  for (auto& l : lines) l = CommentLine(std::move(l));
  return lines;
}

std::vector<std::string> BuildDuctStyleList(const DuctStyleList& styles, const UnitTable& units,
                                            const CfgHeaderLines& header,
                                            const DuctAirHeaderLines* airLines) {
  std::vector<std::string> lines = DuctCommentHeader(header, airLines);
  for (std::size_t i = 0; i < styles.size(); ++i) {
    lines.push_back(FormatDuctRecord(styles[i], static_cast<int>(i) + 1, units));
  }
  return lines;
}

std::vector<std::string> BuildDiffuserStyleList(const DiffuserStyleList& styles,
                                                const UnitTable& units,
                                                const CfgHeaderLines& header) {
  std::vector<std::string> lines = DiffuserCommentHeader(header);
  for (std::size_t i = 0; i < styles.size(); ++i) {
    lines.push_back(FormatDiffuserRecord(styles[i], static_cast<int>(i) + 1, units));
  }
  return lines;
}

}  // namespace venmora
