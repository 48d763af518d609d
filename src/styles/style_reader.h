#pragma once
// Turning the flat list of fields of a style list back into styles.
//
// The fields of all lines of a list follow one another with nothing to mark
// where a record ends: a duct record is 16 fields, an outlet record 9, or 8
// in the older form without the aspect-ratio limit (read as 10.0). A record
// is converted to internal units with its own unit fields, and its name is
// cut to the length names are kept in (BoundStyleName). A record whose
// material or unit offset lies outside its table cannot be read: such an
// offset never reaches the unit table.
//
// Two readers share these rules: the start-up of the main window, which
// keeps what it can and reports the rest, and the import, which takes a
// list only when every record of it can be read.

#include "styles/style_message.h"
#include "styles/style_record.h"
#include "units/unit_table.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace venmora {

using FieldList = std::vector<std::string>;

// Why a record could not be read, at which field (index into the list).
struct FieldError {
  enum class Kind { Missing, NotInteger, NotFloat, BadMaterial, BadUnit };
  Kind kind = Kind::Missing;
  std::size_t index = 0;
  std::string text;         // the field's text (empty for Missing)
  std::string quantity;     // BadUnit: "flow", "velocity", ...
};

// The error as the user reads it: "'x' is not a valid integer value",
// "'x' is not a valid floating point value", "List index out of bounds (n)",
// "'9' is not a valid material", "'9' is not a valid velocity unit".
std::string FieldErrorText(const FieldError& error);

// A whole number: optional sign and decimal digits, within int.
bool ParseWholeNumber(std::string_view text, int& value);

// Reads the duct record whose row number is field `pos` (the row number
// itself is not looked at). False, with `error`, when any field is missing,
// not a number of its kind, or an index outside its table.
bool ReadDuctRecord(const FieldList& fields, std::size_t pos, const UnitTable& units,
                    int materialCount, DuctSelectionStyle& style, FieldError& error);

enum class DiffuserForm { Current, Old };  // 9 fields, 8 fields
inline std::size_t FieldCount(DiffuserForm form) { return form == DiffuserForm::Current ? 9 : 8; }

// The form of the outlet record at `pos` as the start-up reads it: the older
// form when its fifth field is shorter than two characters (a one-digit unit
// where the aspect limit would stand), counted in UTF-16 code units, not
// bytes: a one-letter "é" is the older form, a character beyond U+FFFF
// (two units) the current one. A list that ends
// before the fifth field counts as the current form.
DiffuserForm StartupDiffuserForm(const FieldList& fields, std::size_t pos);
bool ReadDiffuserRecord(const FieldList& fields, std::size_t pos, DiffuserForm form,
                        const UnitTable& units, DiffuserSelectionStyle& style,
                        FieldError& error);

template <typename Style>
struct StyleListRead {
  std::vector<Style> styles;
  std::vector<StyleMessage> messages;  // in the order they arise
};

// The start-up reader of duct styles. From the first field on, 16 at a
// time: an empty field where a row number belongs ends the list; a row
// number below 1 refuses that record with message 1100 and reading goes on
// after it (a row number that is no whole number is let pass); a record that
// cannot be read ends the list with its error text. The records taken
// become the styles in list order.
StyleListRead<DuctSelectionStyle> ReadDuctStylesAtStartup(const FieldList& fields,
                                                          const UnitTable& units,
                                                          int materialCount = kMaterialCount);

// The start-up reader of outlet styles: as for ducts, but a record is 8
// fields when its fifth field is shorter than two characters, else 9, and a
// row number that is no whole number or below 1 gives message 1105.
StyleListRead<DiffuserSelectionStyle> ReadDiffuserStylesAtStartup(const FieldList& fields,
                                                                  const UnitTable& units);

// The import's reader: every record up to the end of the list, or up to an
// empty field where a row number belongs, must be whole, with a row number
// of at least 1; an outlet record is of the 9-field form when its fifth
// field holds a ".". At least one record is needed. On success `styles` is
// replaced by the records and `end`, when given, is the index of the field
// where reading stopped (the list's size when it read to the end); on
// failure both are left untouched.
bool ReadDuctStylesForImport(const FieldList& fields, const UnitTable& units,
                             int materialCount, DuctStyleList& styles,
                             std::size_t* end = nullptr);
bool ReadDiffuserStylesForImport(const FieldList& fields, const UnitTable& units,
                                 DiffuserStyleList& styles, std::size_t* end = nullptr);

// True when a field after index `stop` holds text: a list that stopped
// there leaves styles unread (empty fields at the end are no styles).
bool FieldsAfter(const FieldList& fields, std::size_t stop);

// Counts the styles the fields of a list give as the start-up reader walks
// them: whole records (a duct record 16 fields; an outlet record 9, or 8
// when its fifth field is shorter than two characters), up to an empty
// field where a row number belongs. Fed one field at a time, for a list too
// long to be held whole.
class StyleRecordCounter {
 public:
  explicit StyleRecordCounter(bool outlets) : outlets_(outlets) {}
  void Add(std::string_view field);
  std::size_t Records() const { return records_; }

 private:
  bool outlets_;
  bool stopped_ = false;
  std::size_t at_ = 0;      // fields of the record begun so far
  std::size_t length_ = 0;  // its length, 0 while it is not known yet
  std::size_t records_ = 0;
};

}  // namespace venmora
