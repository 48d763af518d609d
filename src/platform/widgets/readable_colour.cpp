/*
 * Judges how well colours can be told apart and picks a shade that can be read on several
 * backgrounds at once. Channel values become luminances, luminances a contrast ratio, and the
 * lowest ratio over all backgrounds and hue turns decides whether ReadableOnAll accepts a
 * candidate.
 */
#include "platform/widgets/readable_colour.h"

#include "platform/widgets/skin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace venmora::widgets {

namespace {

// The linear light of each 8-bit channel value, worked out once: the
// faces under every text drawn in a theme are weighed with it.
const std::array<double, 256> &LinearChannels()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            t[static_cast<std::size_t>(v)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

} // namespace

double Luminance(QRgb rgb)
{
    const std::array<double, 256> &linear = LinearChannels();
    return 0.2126 * linear[static_cast<std::size_t>(qRed(rgb))] + 0.7152 * linear[static_cast<std::size_t>(qGreen(rgb))] +
           0.0722 * linear[static_cast<std::size_t>(qBlue(rgb))];
}

double Luminance(const QColor &c) { return Luminance(c.rgb()); }

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Mix(const QColor &a, const QColor &b, double t)
{
    // Adding 0.5 makes the cast round to nearest, as channels are never negative: 255 toward 0 by
    // 0.55 gives 115. Alpha is not carried over.
    auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

double WorstContrast(const QColor &c, const std::vector<QColor> &against, std::span<const int> turns)
{
    // With no backgrounds the result stays infinite, so it passes any threshold.
    double worst = std::numeric_limits<double>::infinity();
    for (const QColor &b : against) {
        worst = std::min(worst, Contrast(c, b));
        // Turning the hue changes luminance, so a pair that reads at offset 0 can fail at another.
        for (int t : turns)
            worst = std::min(worst, Contrast(RotateHue(c, t), RotateHue(b, t)));
    }
    return worst;
}

QColor ReadableOnAll(const QColor &c, const std::vector<QColor> &against, std::span<const int> turns, double least)
{
    if (against.empty() || WorstContrast(c, against, turns) >= least)
        return c;
    const QColor black(Qt::black), white(Qt::white);
    const QColor extreme =
        WorstContrast(black, against, turns) >= WorstContrast(white, against, turns) ? black : white;
    // Steps of 5% keep the result near the given colour; the last step is the extreme itself.
    for (int step = 1; step <= 20; ++step) {
        const QColor m = Mix(c, extreme, step / 20.0);
        if (WorstContrast(m, against, turns) >= least)
            return m;
    }
    // White on black and white backgrounds gets here: the steps pass from 128 to 115, both below
    // 4.5, while grey 117 reaches about 4.56 on both.
    QColor best = extreme;
    double bestContrast = WorstContrast(extreme, against, turns);
    for (int level = 0; level < 256; ++level) {
        const QColor grey(level, level, level);
        if (const double worst = WorstContrast(grey, against, turns); worst > bestContrast) {
            best = grey;
            bestContrast = worst;
        }
    }
    return best;
}

} // namespace venmora::widgets
