// Colours that read: the contrast of two colours (from their relative
// luminances, WCAG 2) and the shade of a colour that stands out from the
// backgrounds it is drawn on as a text must.
#pragma once

#include <QColor>

#include <span>
#include <vector>

namespace venmora::widgets {

// What a text needs against its background to be read at ease (WCAG AA).
inline constexpr double kReadableContrast = 4.5;

double Luminance(const QColor &c);
double Luminance(QRgb rgb);
// 1 (the same) to 21 (black and white).
double Contrast(const QColor &a, const QColor &b);
// `a` moved toward `b` by `t` (0..1).
QColor Mix(const QColor &a, const QColor &b, double t);

// How well `c` stands out from the least distinct of `against`, at hue
// offset 0 and at each of `turns`, where the program shows the colours
// turned round the hue circle.
double WorstContrast(const QColor &c, const std::vector<QColor> &against, std::span<const int> turns = {});

// `c`, or where it does not stand out from each of `against` by `least`,
// `c` moved toward black or white (whichever stands out more) until it
// does. Backgrounds no shade of `c` stands out from all together (one dark,
// one light) take the grey that stands out from them best: a grey keeps
// its contrast at every turn of the hue.
QColor ReadableOnAll(const QColor &c, const std::vector<QColor> &against, std::span<const int> turns = {},
                     double least = kReadableContrast);

} // namespace venmora::widgets
