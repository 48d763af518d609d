#include "styles/style_name.h"

#include "units/utf16_length.h"

namespace venmora {

std::string BoundStyleName(std::string_view name) {
  // A name that fits in bytes fits in units too: no walk over it.
  if (name.size() <= kMaxStyleNameLength || Utf16Length(name, kMaxStyleNameLength) <= kMaxStyleNameLength) {
    return std::string(name);
  }
  const std::size_t room = kMaxStyleNameLength - 1;  // the mark is one unit
  std::size_t pos = 0, units = 0;
  while (pos < name.size()) {
    const Utf8Char c = DecodeUtf8(name, pos);
    if (units + static_cast<std::size_t>(c.utf16Units) > room) break;
    units += static_cast<std::size_t>(c.utf16Units);
    pos += c.bytes;
  }
  std::string cut(name.substr(0, pos));
  cut.append(kCutNameMark);
  return cut;
}

}  // namespace venmora
