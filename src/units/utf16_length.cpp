// Lengths of UTF-8 texts as UTF-16 counts them.
#include "units/utf16_length.h"

namespace venmora {

// pos must lie inside s, because the lead byte is read before any length check.
Utf8Char DecodeUtf8(std::string_view s, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80)
        return {1, 1};
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        // After E0, a second byte below A0 would spell a value under U+0800, which fits in two
        // bytes; after ED, one above 9F would spell a surrogate, D800 to DFFF.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {1, 1};
    }
    // The length test comes first, so a sequence cut short by the end of s is not read past it.
    if (s.size() - pos < len || byte(pos + 1) < lo || byte(pos + 1) > hi)
        return {1, 1};
    for (std::size_t i = 2; i < len; ++i) {
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return {1, 1};
    }
    return {len, len == 4 ? 2 : 1};
}

std::size_t Utf16Length(std::string_view s, std::size_t limit)
{
    std::size_t units = 0;
    // The count can pass the limit by two: with limit 3 and 3 units counted, a four-byte character
    // ends the loop at 5.
    for (std::size_t pos = 0; pos < s.size() && units <= limit;) {
        if (static_cast<unsigned char>(s[pos]) < 0x80) {
            ++pos, ++units;
            continue;
        }
        const Utf8Char c = DecodeUtf8(s, pos);
        pos += c.bytes;
        units += static_cast<std::size_t>(c.utf16Units);
    }
    return units;
}

}  // namespace venmora
