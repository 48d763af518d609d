// Contrast ratio of two colours from their relative luminances (WCAG 2),
// worked out here apart from the themes' own code so a fault there shows.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>

namespace contrast {

inline double Luminance(const QColor &c)
{
    const auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

inline double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace contrast
