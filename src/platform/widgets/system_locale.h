// The decimal separator of the user's regional settings, as the window code
// captures it once at construction. Tests put a separator of their choice in
// its place.
#pragma once

#include <optional>
#include <string>

namespace venmora::widgets {

// The separator (UTF-8, normally one character) of the system locale, or the
// one set for tests.
std::string SystemDecimalSeparator();

// Replaces the system's separator (std::nullopt gives the system's back).
void SetSystemDecimalSeparatorForTests(std::optional<std::string> separator);

} // namespace venmora::widgets
