#pragma once
// Which styles the first start's fit to the fonts looks at (startup_fit.cpp).
// A style list may hold thousands of styles; their values take a sweep of
// the sizing engine each, and their captions a layout pass of the window.
// Styles with the same numbers give the same values, and styles with the
// same units the same captions, so each is looked at once; beyond a bound,
// the styles whose values run widest stand for the rest.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace venmora::startup {

// The numbers of one style that decide the texts it shows, in a fixed order
// for every style of a kind: first those whose size makes the values long
// (limits, air), then the unit choices. Held in place: a list of thousands
// of styles needs no allocation for each.
class StyleNumbers {
public:
    static constexpr std::size_t kMost = 12;
    StyleNumbers(std::initializer_list<double> numbers) : size_(numbers.size())
    {
        assert(numbers.size() <= kMost);
        std::copy_n(numbers.begin(), std::min(size_, kMost), numbers_.begin());
        size_ = std::min(size_, kMost);
    }
    std::size_t size() const { return size_; }
    double &operator[](std::size_t i) { return numbers_[i]; }
    double operator[](std::size_t i) const { return numbers_[i]; }
    const double *begin() const { return numbers_.data(); }
    const double *end() const { return numbers_.data() + size_; }

private:
    std::array<double, kMost> numbers_{};
    std::size_t size_;
};

// Styles grouped by the unit choices that make their captions
// (`captionKeys[i]` for style i).
struct CaptionGroups {
    std::vector<int> first;    // the first style of each group, in list order
    std::vector<int> groupOf;  // each style's group: an index into `first`
};
CaptionGroups GroupByCaptions(const std::vector<std::vector<int>> &captionKeys);

// The first style with each set of numbers, in list order.
std::vector<int> DistinctStyles(const std::vector<StyleNumbers> &styles);

// The styles (indexes into `styles`) whose values the fit sweeps, in list
// order: every one of `distinct` (DistinctStyles) when there are at most
// `limit`; otherwise `inForce` (the style applied, when valid), the styles
// with the smallest and the largest value of each of the first `ranged`
// numbers, the first style of each caption group, then styles spread evenly
// over `distinct`, up to `limit` in all.
std::vector<int> StylesToSweep(const std::vector<StyleNumbers> &styles, const std::vector<int> &distinct,
                               const CaptionGroups &groups, int inForce, std::size_t ranged, std::size_t limit);

} // namespace venmora::startup
