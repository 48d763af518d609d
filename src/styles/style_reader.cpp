/*
 * Builds duct and outlet styles from a flat list of text fields, one record after another. The
 * reading loops own the index p of a record's row number and pass it to ReadDuctRecord or
 * ReadDiffuserRecord, which take the fields in order through a FieldCursor, check the table
 * indexes, convert to internal units and assign the caller's style last. A record that cannot be
 * read ends the start-up loop but keeps the styles before it, while the import loops drop the
 * whole list. StyleRecordCounter follows the same record lengths without converting anything.
 */
#include "styles/style_reader.h"

#include "styles/style_name.h"
#include "units/number_text.h"
#include "units/utf16_length.h"

#include <climits>

namespace venmora {

namespace {

// Reads the fields of one record in order and remembers the first failure.
class FieldCursor {
 public:
  // Keeps references to the list and the error, so both must outlive the cursor. `pos` is the
  // first field to be read.
  FieldCursor(const FieldList& fields, std::size_t pos, FieldError& error)
      : fields_(fields), pos_(pos), error_(error) {}

  // A style name, cut to the length names are kept in.
  bool Name(std::string& out) {
    if (!Present()) return false;
    out = BoundStyleName(fields_[pos_++]);
    return true;
  }
  bool Integer(int& out) {
    if (!Present()) return false;
    // On failure pos_ stays on the bad field, which is how Fail finds its index and text.
    if (!ParseWholeNumber(fields_[pos_], out)) return Fail(FieldError::Kind::NotInteger);
    ++pos_;
    return true;
  }
  bool Float(double& out) {
    if (!Present()) return false;
    if (!TextToFloat(fields_[pos_], out)) return Fail(FieldError::Kind::NotFloat);
    ++pos_;
    return true;
  }
  std::size_t pos() const { return pos_; }

 private:
  bool Present() {
    if (pos_ < fields_.size()) return true;
    error_ = FieldError{FieldError::Kind::Missing, pos_, {}, {}};
    return false;
  }
  // Reads fields_[pos_], so it may be called only after Present has returned true.
  bool Fail(FieldError::Kind kind) {
    error_ = FieldError{kind, pos_, fields_[pos_], {}};
    return false;
  }

  const FieldList& fields_;
  std::size_t pos_;
  FieldError& error_;
};

// One offset to be tested: `first` is where its quantity's group starts in the unit table, and
// `quantity` ends up in the error text.
struct UnitCheck {
  int first;
  int offset;
  std::size_t index;  // of the field in the list
  const char* quantity;
};

// Reports the first bad offset in the order given. It indexes `fields` without a bounds test, so
// the cursor must have read those fields already.
bool CheckUnits(const FieldList& fields, std::initializer_list<UnitCheck> checks,
                FieldError& error) {
  for (const UnitCheck& c : checks) {
    if (!IsUnitOffsetValid(c.first, c.offset)) {
      error = FieldError{FieldError::Kind::BadUnit, c.index, fields[c.index], c.quantity};
      return false;
    }
  }
  return true;
}

// False for text that is no whole number as well as for 0 and below.
bool RowNoAtLeastOne(const std::string& field) {
  int row;
  return ParseWholeNumber(field, row) && row >= 1;
}

}  // namespace

std::string FieldErrorText(const FieldError& e) {
  switch (e.kind) {
    case FieldError::Kind::Missing:
      return "List index out of bounds (" + std::to_string(e.index) + ")";
    case FieldError::Kind::NotInteger:
      return "'" + e.text + "' is not a valid integer value";
    case FieldError::Kind::NotFloat:
      return "'" + e.text + "' is not a valid floating point value";
    case FieldError::Kind::BadMaterial:
      return "'" + e.text + "' is not a valid material";
    case FieldError::Kind::BadUnit:
      return "'" + e.text + "' is not a valid " + e.quantity + " unit";
  }
  // Every enumerator returns above; this serves only a value outside the enumeration.
  return {};
}

bool ParseWholeNumber(std::string_view text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  // The index moves past either sign, but only '-' sets the flag. A lone sign then fails the next
  // test, as does empty text.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // One more than INT_MAX is let through because the sign is applied later: with a 32-bit int,
    // "-2147483648" is read, while "2147483648" is refused after the loop. Testing at each digit
    // also keeps v from overflowing on long input.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool ReadDuctRecord(const FieldList& fields, std::size_t pos, const UnitTable& units,
                    int materialCount, DuctSelectionStyle& style, FieldError& error) {
  DuctSelectionStyle s;
  FieldCursor c(fields, pos + 1, error);
  // The order of the calls is the order of the fields: name at pos + 1, material at pos + 2, the
  // six units at pos + 10 to pos + 15. The chain stops at the first failure, so `error` describes
  // that field.
  if (!(c.Name(s.StyleName) && c.Integer(s.Material) && c.Float(s.MaxVelocity) &&
        c.Float(s.MaxLoss) && c.Float(s.MaxAspect) && c.Float(s.Roughness) &&
        c.Float(s.Pressure) && c.Float(s.Temperature) && c.Float(s.Humidity) &&
        c.Integer(s.FlowUnit) && c.Integer(s.LossUnit) && c.Integer(s.VelocityUnit) &&
        c.Integer(s.LengthUnit) && c.Integer(s.PressureUnit) && c.Integer(s.TempUnit))) {
    return false;
  }
  if (s.Material < 0 || s.Material >= materialCount) {
    error = FieldError{FieldError::Kind::BadMaterial, pos + 2, fields[pos + 2], {}};
    return false;
  }
  // Must come before the divisions below, which use these offsets to index UnitFactors.
  if (!CheckUnits(fields,
                  {{FirstFlowUnit, s.FlowUnit, pos + 10, "flow"},
                   {FirstLossUnit, s.LossUnit, pos + 11, "friction loss"},
                   {FirstVelocityUnit, s.VelocityUnit, pos + 12, "velocity"},
                   {FirstLengthUnit, s.LengthUnit, pos + 13, "length"},
                   {FirstPressureUnit, s.PressureUnit, pos + 14, "pressure"},
                   {FirstTempUnit, s.TempUnit, pos + 15, "temperature"}},
                  error)) {
    return false;
  }
  // A factor is the number of the style's units in one internal unit, hence the division: at
  // 0.039370079 inches per mm, a roughness of 0.0059 becomes about 0.15 mm. The aspect ratio and
  // humidity have no unit field and stay as read.
  s.MaxVelocity /= units.UnitFactors[FirstVelocityUnit + s.VelocityUnit];
  s.MaxLoss /= units.UnitFactors[FirstLossUnit + s.LossUnit];
  s.Roughness /= units.UnitFactors[FirstLengthUnit + s.LengthUnit];
  s.Pressure /= units.UnitFactors[FirstPressureUnit + s.PressureUnit];
  // Temperature scales differ in their zero point too, so no factor will do: 68 degrees F becomes
  // 20 degrees C.
  if (s.TempUnit != 0) s.Temperature = FahrenheitToCelsius(s.Temperature);
  // Assigned only here, so a failed read leaves the caller's style as it was.
  style = std::move(s);
  return true;
}

bool ReadDiffuserRecord(const FieldList& fields, std::size_t pos, DiffuserForm form,
                        const UnitTable& units, DiffuserSelectionStyle& style,
                        FieldError& error) {
  DiffuserSelectionStyle s;
  FieldCursor c(fields, pos + 1, error);
  if (!(c.Name(s.StyleName) && c.Float(s.FreeArea) && c.Float(s.MaxVelocity))) return false;
  if (form == DiffuserForm::Current) {
    if (!c.Float(s.MaxAspect)) return false;
  } else {
    s.MaxAspect = kOldFormMaxAspect;
  }
  // The first unit field is pos + 5 in the current form and pos + 4 in the older one, which has no
  // aspect field; the checks below need the real index.
  const std::size_t u = c.pos();
  if (!(c.Integer(s.FlowUnit) && c.Integer(s.VelocityUnit) && c.Integer(s.LengthUnit) &&
        c.Integer(s.AreaUnit))) {
    return false;
  }
  if (!CheckUnits(fields,
                  {{FirstFlowUnit, s.FlowUnit, u, "flow"},
                   {FirstVelocityUnit, s.VelocityUnit, u + 1, "velocity"},
                   {FirstLengthUnit, s.LengthUnit, u + 2, "length"},
                   {FirstAreaUnit, s.AreaUnit, u + 3, "area"}},
                  error)) {
    return false;
  }
  s.MaxVelocity /= units.UnitFactors[FirstVelocityUnit + s.VelocityUnit];
  style = std::move(s);
  return true;
}

DiffuserForm StartupDiffuserForm(const FieldList& fields, std::size_t pos) {
  // The size test comes first, so the fifth field is never read past the end. "2" gives the older
  // form, "10" the current one.
  return pos + 4 < fields.size() && Utf16Length(fields[pos + 4], 2) < 2 ? DiffuserForm::Old
                                                                         : DiffuserForm::Current;
}

StyleListRead<DuctSelectionStyle> ReadDuctStylesAtStartup(const FieldList& fields,
                                                          const UnitTable& units,
                                                          int materialCount) {
  StyleListRead<DuctSelectionStyle> out;
  std::size_t p = 0;
  while (p < fields.size() && !fields[p].empty()) {
    int row;
    // `row` is compared only when parsing succeeded, because a failed parse leaves it unset.
    if (ParseWholeNumber(fields[p], row) && row < 1) {
      out.messages.push_back(MakeMessage(kMsgDuctRowIllegitimate));
      // This may step past the end of a short list; the loop condition then ends the reading.
      p += 16;
      continue;
    }
    DuctSelectionStyle style;
    FieldError error;
    if (!ReadDuctRecord(fields, p, units, materialCount, style, error)) {
      out.messages.push_back(MakeTextMessage(FieldErrorText(error)));
      break;
    }
    out.styles.push_back(std::move(style));
    p += 16;
  }
  return out;
}

StyleListRead<DiffuserSelectionStyle> ReadDiffuserStylesAtStartup(const FieldList& fields,
                                                                  const UnitTable& units) {
  StyleListRead<DiffuserSelectionStyle> out;
  std::size_t p = 0;
  while (p < fields.size() && !fields[p].empty()) {
    // Found before the row number is tested, since even a refused record must be skipped by its
    // own length, or each later record would start at the wrong field.
    const DiffuserForm form = StartupDiffuserForm(fields, p);
    if (!RowNoAtLeastOne(fields[p])) {
      out.messages.push_back(MakeMessage(kMsgDiffuserRowIllegitimate));
      p += FieldCount(form);
      continue;
    }
    DiffuserSelectionStyle style;
    FieldError error;
    if (!ReadDiffuserRecord(fields, p, form, units, style, error)) {
      out.messages.push_back(MakeTextMessage(FieldErrorText(error)));
      break;
    }
    out.styles.push_back(std::move(style));
    p += FieldCount(form);
  }
  return out;
}

bool FieldsAfter(const FieldList& fields, std::size_t stop) {
  for (std::size_t i = stop + 1; i < fields.size(); ++i) {
    if (!fields[i].empty()) return true;
  }
  return false;
}

bool ReadDuctStylesForImport(const FieldList& fields, const UnitTable& units,
                             int materialCount, DuctStyleList& styles, std::size_t* end) {
  // Records gather in a local list, so a failure halfway leaves `styles` and `end` alone. The
  // details in `error` are dropped; the caller learns only false.
  DuctStyleList read;
  FieldError error;
  std::size_t p = 0;
  while (p < fields.size() && !fields[p].empty()) {
    DuctSelectionStyle style;
    if (!RowNoAtLeastOne(fields[p]) ||
        !ReadDuctRecord(fields, p, units, materialCount, style, error)) {
      return false;
    }
    read.push_back(std::move(style));
    p += 16;
  }
  if (read.empty()) return false;
  styles = std::move(read);
  if (end) *end = p;
  return true;
}

bool ReadDiffuserStylesForImport(const FieldList& fields, const UnitTable& units,
                                 DiffuserStyleList& styles, std::size_t* end) {
  DiffuserStyleList read;
  FieldError error;
  std::size_t p = 0;
  while (p < fields.size() && !fields[p].empty()) {
    // The bounds test protects the look at fields[p + 4] below and refuses a record cut off before
    // its fifth field.
    if (p + 4 >= fields.size() || !RowNoAtLeastOne(fields[p])) return false;
    const DiffuserForm form = fields[p + 4].find('.') != std::string::npos
                                  ? DiffuserForm::Current
                                  : DiffuserForm::Old;
    DiffuserSelectionStyle style;
    if (!ReadDiffuserRecord(fields, p, form, units, style, error)) return false;
    read.push_back(std::move(style));
    p += FieldCount(form);
  }
  if (read.empty()) return false;
  styles = std::move(read);
  if (end) *end = p;
  return true;
}

void StyleRecordCounter::Add(std::string_view field) {
  if (stopped_) return;
  // at_ is 0 where a row number belongs. An empty field there stops the counter for good, and
  // later fields are ignored.
  if (at_ == 0) {
    stopped_ = field.empty();
    if (stopped_) return;
    length_ = outlets_ ? 0 : 16;
  }
  if (outlets_ && at_ == 4) {
    length_ = FieldCount(Utf16Length(field, 2) < 2 ? DiffuserForm::Old : DiffuserForm::Current);
  }
  // An outlet record's length_ is 0 until its fifth field, and at_ is at least 1 here, so no
  // record closes early. One left incomplete is not counted.
  if (++at_ == length_) {
    ++records_;
    at_ = 0;
  }
}

}  // namespace venmora
