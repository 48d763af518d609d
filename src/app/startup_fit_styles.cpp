#include "app/startup_fit_styles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <set>

namespace venmora::startup {

namespace {

// Hashes of a style's numbers or keys, for telling equal ones apart
// without ordering thousands of them.
template <class T>
std::size_t HashOf(const std::vector<T> &values)
{
    std::size_t h = values.size();
    for (const T v : values)
        h = h * 1099511628211u ^ std::hash<T>{}(v);
    return h;
}

} // namespace

CaptionGroups GroupByCaptions(const std::vector<std::vector<int>> &captionKeys)
{
    CaptionGroups g;
    const auto hash = [&](std::size_t i) { return HashOf(captionKeys[i]); };
    const auto equal = [&](std::size_t a, std::size_t b) { return captionKeys[a] == captionKeys[b]; };
    // Each group by its first style.
    std::unordered_map<std::size_t, int, decltype(hash), decltype(equal)> seen(captionKeys.size(), hash, equal);
    g.groupOf.reserve(captionKeys.size());
    for (std::size_t i = 0; i < captionKeys.size(); ++i) {
        const auto [at, added] = seen.try_emplace(i, static_cast<int>(g.first.size()));
        if (added)
            g.first.push_back(static_cast<int>(i));
        g.groupOf.push_back(at->second);
    }
    return g;
}

std::vector<int> DistinctStyles(const std::vector<StyleNumbers> &styles)
{
    // Numbers compared by their bits: equal styles are equal to the bit, and
    // a number that is not a number still equals itself.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const auto hash = [&](std::size_t i) {
        std::size_t h = styles[i].size();
        for (const double v : styles[i])
            h = h * 1099511628211u ^ std::hash<std::uint64_t>{}(bits(v));
        return h;
    };
    const auto equal = [&](std::size_t a, std::size_t b) {
        return std::equal(styles[a].begin(), styles[a].end(), styles[b].begin(), styles[b].end(),
                          [&](double x, double y) { return bits(x) == bits(y); });
    };
    std::unordered_set<std::size_t, decltype(hash), decltype(equal)> seen(styles.size(), hash, equal);
    std::vector<int> distinct;
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (seen.insert(i).second)
            distinct.push_back(static_cast<int>(i));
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
    // The ends of each limit before the caption groups: a list of more sets
    // of units than the bound would otherwise leave its widest values out.
    for (std::size_t c = 0; c < ranged; ++c) {
        const auto less = [&](int a, int b) {
            const StyleNumbers &x = styles[static_cast<std::size_t>(a)], &y = styles[static_cast<std::size_t>(b)];
            return c < x.size() && c < y.size() && x[c] < y[c];
        };
        const auto [lowest, highest] = std::minmax_element(distinct.begin(), distinct.end(), less);
        choose(*lowest);
        choose(*highest);
    }
    for (const int first : groups.first)
        choose(first);
    for (std::size_t j = 0; j < limit && chosen.size() < limit; ++j)
        choose(distinct[j * distinct.size() / limit]);
    return {chosen.begin(), chosen.end()};
}

} // namespace venmora::startup
