// The system's default locale as a locale number, the form in which the
// program decides its first interface language: 1041 is Japanese (Japan),
// 1033 English (United States).
#pragma once

#include <string>

namespace venmora::platform {

// From the POSIX locale of the messages category: LC_ALL, else LC_MESSAGES,
// else LANG ("ja_JP.UTF-8" -> 1041). An unset, "C" or "POSIX" locale and
// every language without a number of its own here gives 1033.
int SystemDefaultLcid();

// The same rule for one locale name.
int LcidForLocaleName(const std::string &name);

} // namespace venmora::platform
