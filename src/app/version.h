// The program's version as "major.minor.release".
#pragma once

#include <string>

namespace venmora {

// From the version the build gives the program; "0.0.0" when it has none or
// it does not start with three numbers (a fourth part is left out).
std::string GetVersionText();

// The rule itself, for a version text: "2.1.5.300" -> "2.1.5", "1.0" -> "0.0.0".
std::string VersionTextFrom(const char *version);

} // namespace venmora
