// Reading a number from an edit: normalise the user's separator, convert
// locale-free. Kept apart from the positive-number test, which the routines
// apply first and separately.
#pragma once

#include <string>
#include <string_view>

#include "units/number_text.h"

namespace venmora {

inline bool PassesNumberTest(const std::string& text, std::string_view localeSep) {
    return IsPositiveNumberText(text, localeSep);
}

// The value of the edit text, or false when it does not convert.
inline bool ReadEditNumber(const std::string& text, std::string_view localeSep, double& value) {
    return TextToFloat(NormalizeDecimal(text, localeSep), value);
}

}  // namespace venmora
