#include "styles/style_line.h"

#include "styles/comma_text.h"
#include "units/number_text.h"

#include <cmath>

namespace venmora {

namespace {

// A value the record must not lose gets decimals until it reads back this
// close (relative); a value that reads back within kGoodEnough as the field
// writes it keeps the field's own text.
constexpr double kGoodEnough = 0.01;
constexpr double kExact = 1e-6;

bool ReadsBackWithin(const std::string& text, double value, double tolerance) {
  double back;
  return TextToFloat(text, back) && back != 0 &&
         std::fabs(back - value) <= tolerance * std::fabs(value);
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
  if (value == 0 || !std::isfinite(value) || ReadsBackWithin(text, value, kGoodEnough)) {
    return text;
  }
  // Start near the first significant digit, then add decimals until the
  // value comes back whole.
  int d = decimals + 1;
  const int firstDigit = -static_cast<int>(std::floor(std::log10(std::fabs(value))));
  if (firstDigit > d) d = firstDigit;
  for (;; ++d) {
    text = FormatFixed(value, width, d);
    if (ReadsBackWithin(text, value, kExact) || d > 1100) return text;
  }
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
