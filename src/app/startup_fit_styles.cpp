#include "app/startup_fit_styles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <set>

namespace venmora::startup {

CaptionGroups GroupByCaptions(const std::vector<std::vector<int>> &captionKeys)
{
    CaptionGroups g;
    std::map<std::vector<int>, int> seen;
    g.groupOf.reserve(captionKeys.size());
    for (std::size_t i = 0; i < captionKeys.size(); ++i) {
        const auto [at, added] = seen.emplace(captionKeys[i], static_cast<int>(g.first.size()));
        if (added)
            g.first.push_back(static_cast<int>(i));
        g.groupOf.push_back(at->second);
    }
    return g;
}

std::vector<int> DistinctStyles(const std::vector<StyleNumbers> &styles)
{
    // Numbers compared by their bits: equal styles are equal to the bit, and
    // a number that is not a number still orders.
    std::set<std::vector<std::uint64_t>> seen;
    std::vector<int> distinct;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        std::vector<std::uint64_t> bits;
        bits.reserve(styles[i].size());
        for (const double v : styles[i])
            bits.push_back(std::bit_cast<std::uint64_t>(v));
        if (seen.insert(std::move(bits)).second)
            distinct.push_back(static_cast<int>(i));
    }
    return distinct;
}

std::vector<int> StylesToSweep(const std::vector<StyleNumbers> &styles, const std::vector<int> &distinct,
                               const CaptionGroups &groups, int inForce, std::size_t ranged, std::size_t limit)
{
    if (distinct.size() <= limit)
        return distinct;

    std::set<int> chosen;
    const auto choose = [&](int style) {
        if (chosen.size() < limit)
            chosen.insert(style);
    };
    if (inForce >= 0 && static_cast<std::size_t>(inForce) < styles.size())
        choose(inForce);
    for (const int first : groups.first)
        choose(first);
    for (std::size_t c = 0; c < ranged; ++c) {
        const auto less = [&](int a, int b) {
            const StyleNumbers &x = styles[static_cast<std::size_t>(a)], &y = styles[static_cast<std::size_t>(b)];
            return c < x.size() && c < y.size() && x[c] < y[c];
        };
        const auto [lowest, highest] = std::minmax_element(distinct.begin(), distinct.end(), less);
        choose(*lowest);
        choose(*highest);
    }
    for (std::size_t j = 0; j < limit && chosen.size() < limit; ++j)
        choose(distinct[j * distinct.size() / limit]);
    return {chosen.begin(), chosen.end()};
}

} // namespace venmora::startup
