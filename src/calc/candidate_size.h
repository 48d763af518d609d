// Splitting a candidate's size text ("400x200", "250φ") into the parts a
// pick puts in the size boxes. The candidate lists, the picks and the
// first-start fit all read it through this one function, so that the fit
// measures what a pick shows.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace venmora {

struct CandidateSize {
    std::string width;
    std::string height;  // empty for a round size
    bool rectangular = false;
};

// A text with an "x" is a rectangle, width before it and height after it;
// any other text is round, its diameter cut where the round mark begins
// (the whole text when there is no mark).
inline CandidateSize SplitCandidateSize(std::string_view size, std::string_view roundMark)
{
    CandidateSize c;
    const std::size_t x = size.find('x');
    if (x != std::string_view::npos) {
        c.width = std::string(size.substr(0, x));
        c.height = std::string(size.substr(x + 1));
        c.rectangular = true;
    } else {
        const std::size_t mark = roundMark.empty() ? std::string_view::npos : size.find(roundMark);
        c.width = std::string(size.substr(0, mark));
    }
    return c;
}

// The number a side written with the pattern "0" (as the lists write their
// sizes) reads back as when a pick puts it in a size box: the side rounded
// half away from zero. Unset where that text is no positive number (a
// negative side, one of 1e18 or more, which is written with an exponent,
// or one that is not finite), which the routines reading the box refuse.
inline std::optional<double> SideAsRead(double shown)
{
    if (!(shown > -0.5 && shown < 1e18))
        return std::nullopt;
    return std::round(shown) + 0.0;  // "0", never "-0"
}

}  // namespace venmora
