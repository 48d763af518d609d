/*
 * Reads three dot-separated numbers from left to right and writes them out again, giving "0.0.0"
 * at the first misfit.
 */
#include "app/version.h"

#include <charconv>
#include <cstring>

namespace venmora {

std::string VersionTextFrom(const char *version)
{
    if (!version)
        return "0.0.0";
    const char *p = version;
    const char *end = version + std::strlen(version);
    unsigned parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == end || *p != '.')
                return "0.0.0";
            ++p;
        }
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        // For an unsigned part from_chars accepts no sign or leading space; 65535 passes, 65536
        // does not.
        if (ec != std::errc() || next == p || parts[i] > 65535)
            return "0.0.0";
        p = next;
    }
    // "2.1.5-b" is refused, while "2.1.5.b" gives "2.1.5": nothing after a third dot is read.
    if (p != end && *p != '.')
        return "0.0.0";
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]);
}

std::string GetVersionText()
{
#ifdef VENMORA_VERSION
    return VersionTextFrom(VENMORA_VERSION);
#else
    return "0.0.0";
#endif
}

} // namespace venmora
