#pragma once
// Splitting a style-list line into fields. Fields are separated by commas or
// by blanks and control characters; a field that begins with a double quote
// runs to the matching closing quote and may hold blanks and commas, a
// doubled quote inside it standing for one quote.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace venmora {

// The most fields a style list may have: 16,384 duct styles. Far more than
// any list a user keeps, and a list of commas cut here costs a few
// megabytes, not one string per comma.
inline constexpr std::size_t kMaxStyleListFields = std::size_t{1} << 18;

// Appends the fields of `line` to `fields`:
// - characters 1..32 before the first field are skipped;
// - a quoted field runs to the next quote not followed by another one (to the
//   end of the line when there is none); "" inside it is one quote;
// - any other field runs up to the next comma or character 1..32;
// - after a field, characters 1..32 are skipped, then a comma with the
//   characters 1..32 after it; a comma that is the very last character of
//   the line adds one empty field;
// - a NUL ends the line.
// False when `fields` would grow beyond `maxFields`: the splitting stops
// there, `fields` holding `maxFields` entries.
bool SplitCommaText(std::string_view line, std::vector<std::string>& fields,
                    std::size_t maxFields = kMaxStyleListFields);

// How many fields SplitCommaText makes of `line`, counted no further than
// `limit` + 1: a line of millions of commas is found too long for a list
// without a string made for each of them.
std::size_t CountCommaFields(std::string_view line, std::size_t limit = kMaxStyleListFields);

// The text of a style name as a quoted field that splits back to the same
// name: quotes are doubled, and the characters that would end or break a line
// of a style file or settings file (NUL, bytes 1..8 that make a file read
// as binary, CR, LF) become blanks.
std::string QuoteField(std::string_view text);

}  // namespace venmora
