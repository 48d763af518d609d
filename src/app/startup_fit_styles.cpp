#include "app/startup_fit_styles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>

namespace venmora::startup {

namespace {

// For each of `count` items, the first item equal to it, equal items
// found by their hashes in an open table of item numbers (thousands of
// items, no node of their own for each).
template <class Hash, class Equal>
std::vector<int> FirstOfEach(std::size_t count, Hash hash, Equal equal)
{
    std::vector<std::size_t> hashes(count);
    for (std::size_t i = 0; i < count; ++i)
        hashes[i] = hash(i);
    const std::size_t size = std::bit_ceil(2 * count + 2);
    // A slot from the product's upper bits, where every bit of the hash
    // counts.
    const int shift = 64 - std::countr_zero(size);
    std::vector<int> table(size, -1);
    std::vector<int> first(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t at = static_cast<std::size_t>((std::uint64_t{hashes[i]} * 0x9E3779B97F4A7C15u) >> shift);;
             at = (at + 1) & (size - 1)) {
            const int item = table[at];
            if (item < 0) {
                table[at] = first[i] = static_cast<int>(i);
                break;
            }
            if (hashes[static_cast<std::size_t>(item)] == hashes[i] && equal(static_cast<std::size_t>(item), i)) {
                first[i] = item;
                break;
            }
        }
    }
    return first;
}

std::size_t Mix(std::size_t h, std::uint64_t v) { return (h ^ v ^ (v >> 32)) * 1099511628211u; }

} // namespace

CaptionGroups GroupByCaptions(const std::vector<std::vector<int>> &captionKeys)
{
    const std::vector<int> first = FirstOfEach(
        captionKeys.size(),
        [&](std::size_t i) {
            std::size_t h = captionKeys[i].size();
            for (const int v : captionKeys[i])
                h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
            return h;
        },
        [&](std::size_t a, std::size_t b) { return captionKeys[a] == captionKeys[b]; });
    // Each group numbered by its first style, in list order.
    CaptionGroups g;
    g.groupOf.resize(captionKeys.size());
    for (std::size_t i = 0; i < captionKeys.size(); ++i) {
        const auto f = static_cast<std::size_t>(first[i]);
        if (f == i) {
            g.groupOf[i] = static_cast<int>(g.first.size());
            g.first.push_back(static_cast<int>(i));
        } else {
            g.groupOf[i] = g.groupOf[f];
        }
    }
    return g;
}

std::vector<int> DistinctStyles(const std::vector<StyleNumbers> &styles)
{
    // Numbers compared by their bits: equal styles are equal to the bit, and
    // a number that is not a number still equals itself.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const std::vector<int> first = FirstOfEach(
        styles.size(),
        [&](std::size_t i) {
            std::size_t h = styles[i].size();
            for (const double v : styles[i])
                h = Mix(h, bits(v));
            return h;
        },
        [&](std::size_t a, std::size_t b) {
            return std::equal(styles[a].begin(), styles[a].end(), styles[b].begin(), styles[b].end(),
                              [&](double x, double y) { return bits(x) == bits(y); });
        });
    std::vector<int> distinct;
    for (std::size_t i = 0; i < styles.size(); ++i)
        if (static_cast<std::size_t>(first[i]) == i)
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
