// Lengths of UTF-8 texts in UTF-16 code units: the measure the program's
// length limits and format checks are given in.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

namespace venmora {

struct Utf8Char {
    std::size_t bytes;  // length of the sequence; 1 for an invalid byte
    int utf16Units;     // 2 for a character beyond U+FFFF, else 1
};

// One character of UTF-8 at `pos`. A byte that does not start a well-formed
// sequence (overlong forms and encoded surrogates included) stands alone.
Utf8Char DecodeUtf8(std::string_view s, std::size_t pos);

// Length of the text in UTF-16 code units, counted no further than just
// past `limit`.
std::size_t Utf16Length(std::string_view s,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace venmora
