#pragma once
// Style names have a bounded length. A name is measured, shown and stored in
// the style lists, the settings dialog's grid and every line of a style
// file; one of megabytes (a valid record of a style file, or the settings
// file) made each layout pass of the window shape all of it.

#include <cstddef>
#include <string>
#include <string_view>

namespace venmora {

// The longest name kept, in UTF-16 code units (what a text box counts).
inline constexpr std::size_t kMaxStyleNameLength = 255;
// What ends a name that was cut: "…" (U+2026).
inline constexpr std::string_view kCutNameMark = "\xE2\x80\xA6";

// The name itself when it is at most kMaxStyleNameLength units long;
// otherwise its first characters followed by kCutNameMark, exactly
// kMaxStyleNameLength units in all (a character beyond U+FFFF is never
// split). Cutting a cut name again leaves it as it is.
std::string BoundStyleName(std::string_view name);

}  // namespace venmora
